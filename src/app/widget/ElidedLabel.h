#pragma once

// A one-line label that shows as much of its text as its width allows and ends a cut text with
// "…", so a long title never stops mid-character. It asks for no width of its own: the layout
// decides, and the whole text stays available as fullText() and as the tool tip.

#include <QLabel>

namespace core {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_full;
};

} // namespace core
