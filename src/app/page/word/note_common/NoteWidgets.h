#pragma once

// Small views the notebook pages share: the blue gradient pill button, the translucent white
// panel with rounded top corners, and a grid that lays cards one or two to a row by the window's
// shape. Their one-line names are core::ElidedLabel.

#include "core/widgets/ElidedLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace notebook {

// A full pill with the application's blue gradient (or a flat ground) and bold text.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { gradient, plain, lightRed, outlined };
    PillButton(const QString &text, double height, Style style = Style::gradient, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySizes(double height);

    Style m_style;
};

// White at `opacity`, the top corners rounded by `radius` design units.
class RoundedTopPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedTopPanel(double opacity = 0.7, double radius = 16, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity;
    double m_radius;
};

// Cards of equal height in rows: two to a row while the window is wider than tall, else one;
// each (width − (n − 1) × spacing) / n wide.
class CardGrid : public QWidget {
    Q_OBJECT
public:
    CardGrid(double cardHeight, double spacing, QWidget *parent = nullptr);
    void setCards(const QList<QWidget *> &cards);
    QList<QWidget *> cards() const { return m_cards; }
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    double m_cardHeight;
    double m_spacing;
    QList<QWidget *> m_cards;
};

// Paints a translucent white rounded box (the notebook cards and word rows).
void paintCard(QWidget *widget, const QColor &color = Qt::white, double radius = 10);

} // namespace notebook
