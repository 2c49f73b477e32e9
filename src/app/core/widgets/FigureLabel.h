#pragma once

// A figure (a count, a percentage) in a room that may be narrower than its digits at full size:
// it shrinks its font, down to a floor, until the whole figure fits, and only past the floor
// ends it with "…". A figure is never cut mid-digit ("1024" never shows as "102").

#include <QLabel>

namespace core {

class FigureLabel : public QLabel {
    Q_OBJECT
public:
    // `font` is the full size; `floor` the smallest share of it the figure may shrink to.
    explicit FigureLabel(const QFont &font, double floor = 0.6, QWidget *parent = nullptr);

    void setFigure(const QString &figure);
    QString figure() const { return m_figure; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
    QFont fontAt(int pixelSize) const;

    QString m_figure;
    QFont m_full;
    double m_floor;
};

} // namespace core
