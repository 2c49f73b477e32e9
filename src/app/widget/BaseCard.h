#pragma once

// Decorated cards the pages build their lists from: a box with margin, padding, an optional
// height, a background, an optional 1-wide border and rounded corners, whose content comes
// from buildChild. RowCard and ColumnCard lay out a list of children.

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace core {

struct CardStyle {
    double radius = 0;
    std::optional<QMargins> margin;
    std::optional<QMargins> padding;
    QColor background = Qt::transparent;
    std::optional<QColor> borderColor;
    std::optional<double> height;
    std::function<void()> onTap;
    // Replaces `radius` when given.
    std::optional<double> borderRadius;
};

class BaseCard : public QWidget {
    Q_OBJECT
public:
    // A card showing `content` as it is.
    explicit BaseCard(QWidget *content, CardStyle style = {}, QWidget *parent = nullptr);

    double cornerRadius() const { return m_style.borderRadius.value_or(m_style.radius); }
    const CardStyle &style() const { return m_style; }

protected:
    // For the variants: they call installChild() once their own fields are set.
    explicit BaseCard(CardStyle style, QWidget *parent = nullptr);
    void installChild();
    virtual QWidget *buildChild();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect decoratedRect() const;

    CardStyle m_style;
    QWidget *m_content = nullptr;
    bool m_pressed = false;
};

// A row of children, centred along the row and aligned to the top, with no spacing.
class RowCard : public BaseCard {
    Q_OBJECT
public:
    explicit RowCard(QList<QWidget *> children, QWidget *parent = nullptr);

protected:
    QWidget *buildChild() override;

private:
    QList<QWidget *> m_children;
};

struct ColumnCardOptions {
    Qt::Alignment crossAxisAlignment = Qt::AlignLeft;
    std::optional<double> height;
    std::optional<QMargins> margin;
    std::optional<QMargins> padding;
    double radius = 0;
    bool scrollable = false;
    double spacing = 0;
};

// A column of children from the top, aligned across by `crossAxisAlignment`, with `spacing`
// between neighbours only; scrolls vertically when `scrollable`.
class ColumnCard : public BaseCard {
    Q_OBJECT
public:
    ColumnCard(const QColor &background, QList<QWidget *> children, ColumnCardOptions options = {},
               QWidget *parent = nullptr);

protected:
    QWidget *buildChild() override;

private:
    QList<QWidget *> m_children;
    ColumnCardOptions m_options;
};

} // namespace core
