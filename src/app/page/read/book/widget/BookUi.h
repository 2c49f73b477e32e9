#pragma once

// Small building blocks the book pages share: their colours (named once), text labels in
// scaled sizes, and a tap area.

#include "widget/TapArea.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace reader::ui {

using core::TapArea;

// Colours of the book pages.
inline const QColor kTitle{0x19, 0x1D, 0x31};
inline const QColor kAccent{0x1B, 0x88, 0xEE};
inline const QColor kTabBlue{0x4B, 0xA0, 0xF0};
inline const QColor kGrey999{0x99, 0x99, 0x99};
inline const QColor kGrey666{0x66, 0x66, 0x66};
inline const QColor kGrey333{0x33, 0x33, 0x33};
inline const QColor kDivider{0xEE, 0xEE, 0xEE};
inline const QColor kGradientStart{0x18, 0xBD, 0xFF};
inline const QColor kGradientEnd{0x05, 0x9F, 0xFF};
inline const QColor kCollectBlue{0x0F, 0xAE, 0xFF};
inline const QColor kTimeGrey{0x9C, 0xA4, 0xAB};

// A label of `designSize` (scaled with the layout), `weight` and `color`.
QLabel *label(const QString &text, double designSize, const QColor &color, int weight = 400, bool english = false,
              QWidget *parent = nullptr);
void restyle(QLabel *label, double designSize, const QColor &color, int weight = 400, bool english = false);

// Wrapped text of at most `maxLines` lines; the last shown line ends in an ellipsis when
// text is left over.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(QString text, double designSize, const QColor &color, int maxLines, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // Where each line stands across the width: left unless told.
    void setLineAlignment(Qt::Alignment alignment);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};

// A pill with the blue gradient and white text.
class GradientPill : public QWidget {
    Q_OBJECT
public:
    GradientPill(QString text, double textSize, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    // A white pill with a blue border and blue text instead of the gradient.
    void setOutlined(bool outlined, double borderWidth = 1.5);
    bool outlined() const { return m_outlined; }
    void setRadius(double radius) { m_radius = radius; update(); }
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_text;
    double m_textSize;
    double m_radius = -1; // fully rounded
    bool m_outlined = false;
    double m_border = 1.5;
};

} // namespace reader::ui
