#pragma once

// Small drawing pieces of the article screen: a tappable rounded box (filled, gradient or
// outlined) that lays out its children, and plain-text labels.

#include "core/device/ScreenAdaptation.h"
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>


namespace article {

struct BoxStyle {
    std::optional<QColor> fill;
    std::optional<std::pair<QColor, QColor>> gradient; // left to right
    bool verticalGradient = false;
    std::optional<QColor> border;
    double borderWidth = 1;
    double radius = 0;      // a negative radius rounds the ends fully
    bool topCornersOnly = false;
    bool bottomCornersOnly = false;
    double opacity = 1;
};

class TapBox : public QWidget {
    Q_OBJECT
public:
    explicit TapBox(BoxStyle style = {}, QWidget *parent = nullptr);
    void setBoxStyle(const BoxStyle &style);
    const BoxStyle &boxStyle() const { return m_style; }
    void setTappable(bool tappable);
    bool isTappable() const { return m_tappable; }
    // Runs the tap (for tests).
    void tap();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    BoxStyle m_style;
    bool m_tappable = false;
    bool m_pressed = false;
};

// A part keeps its widgets (and what the learner did with them) and takes a turned window's
// sizes through the framework's followScreen.
using core::followScreen;

// A label that shows its text as plain text, never as markup.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr,
                   bool wrap = false);
void setLabelColor(QLabel *label, const QColor &color);

// A page background: light blue at the top through #F7F8FA (at `middleStop`) to white.
class ArticlePageBackground : public QWidget {
public:
    ArticlePageBackground(qreal middleStop, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal _middleStop;
};

} // namespace article
