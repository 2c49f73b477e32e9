#pragma once

#include <QWidget>

namespace core {

// The child with a blue gradient bar behind its lower part: the child's full width,
// `lineHeight` high, `offset` above the child's bottom edge. As large as the child.
class UnderLineWidget : public QWidget {
    Q_OBJECT
public:
    UnderLineWidget(QWidget *child, double lineHeight = 5, double offset = 0, QWidget *parent = nullptr);

    // Where the bar is drawn, in this view's coordinates.
    QRectF lineRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_lineHeight;
    double m_offset;
};

} // namespace core
