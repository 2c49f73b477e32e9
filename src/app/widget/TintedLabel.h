#pragma once

// Plain text drawn in one colour of its own, wrapped as the label would wrap it, not through a
// palette or a style sheet: a list recolours its rows on screen (a cover mode, a highlight)
// without restyling them, and a transparent tint hides the text in its place.

#include <QColor>
#include <QLabel>

namespace core {

class TintedLabel : public QLabel {
public:
    explicit TintedLabel(const QString &text, QWidget *parent = nullptr, const QColor &tint = Qt::black);
    TintedLabel(const QString &text, const QFont &font, const QColor &tint, bool wrap = false);

    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};

} // namespace core
