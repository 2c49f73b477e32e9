#pragma once

// Small views of the login pages: the white pill around a field, the spinning ring of the
// busy login button, and a column that takes the keyboard focus away on a tap beside a field.

#include <QWidget>

class QVariantAnimation;

namespace usercenter {

class PillBox : public QWidget {
    Q_OBJECT
public:
    explicit PillBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(int size, qreal strokeWidth, QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_strokeWidth;
    QColor m_color;
    QVariantAnimation *m_spin;
};

class FocusDismissArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace usercenter
