#pragma once

// Parts of a row that take their place in the row's layouts like widgets but are painted by
// the one widget that holds those layouts. A long list builds and drops rows as it scrolls,
// and every child widget of a row costs its creation, polish, show, paint event and deletion;
// a row of pieces costs one widget.
//
// A piece answers the layout exactly as a widget item with the same size policy, size hints
// and alignment would, so the parts land on the same pixels as their widget forms.

#include <QLayoutItem>
#include <QSizePolicy>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

class QPainter;

namespace browse {

class PaintedPiece : public QLayoutItem {
public:
    explicit PaintedPiece(QSizePolicy policy, Qt::Alignment alignment = {});

    QSize sizeHint() const final;
    QSize minimumSize() const final;
    QSize maximumSize() const final;
    Qt::Orientations expandingDirections() const final;
    bool isEmpty() const final { return false; }
    void setGeometry(const QRect &rect) final;
    QRect geometry() const final { return m_geometry; }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

    // Paints the piece within geometry(), in the coordinates of the widget that holds it.
    virtual void paint(QPainter &painter) const = 0;

    // What the piece needs to show all of itself at its width (a layout check asks), and
    // whether it cuts its text on purpose when it has less.
    QSize neededSize() const;
    virtual bool cutsText() const { return false; }

protected:
    // As QWidget::sizeHint() and QWidget::minimumSizeHint() of the widget form.
    virtual QSize preferredSize() const = 0;
    virtual QSize leastSize() const { return QSize(); }

private:
    QSizePolicy m_policy;
    QRect m_geometry;
};

// A piece drawn by a look: a value with sizeHint() and paint(painter, box), shared with the
// widget form of the same part.
// A look may also answer minimumSizeHint() and, for text that wraps, hasHeightForWidth() and
// heightForWidth(width), as its widget form does.
template <class Look>
class LookPiece : public PaintedPiece {
public:
    LookPiece(Look look, QSizePolicy policy, Qt::Alignment alignment = {})
        : PaintedPiece(policy, alignment), m_look(std::move(look))
    {
    }
    const Look &look() const { return m_look; }
    void paint(QPainter &painter) const override { m_look.paint(painter, geometry()); }

    bool cutsText() const override
    {
        if constexpr (requires(const Look &l) { l.cutsText(); })
            return m_look.cutsText();
        return false;
    }
    bool hasHeightForWidth() const override
    {
        if constexpr (requires(const Look &l) { l.hasHeightForWidth(); })
            return m_look.hasHeightForWidth();
        return false;
    }
    int heightForWidth(int width) const override
    {
        if constexpr (requires(const Look &l) { l.heightForWidth(width); })
            return hasHeightForWidth() ? std::max(0, m_look.heightForWidth(width)) : -1;
        return -1;
    }

protected:
    QSize preferredSize() const override { return m_look.sizeHint(); }
    QSize leastSize() const override
    {
        if constexpr (requires(const Look &l) { l.minimumSizeHint(); })
            return m_look.minimumSizeHint();
        return QSize();
    }

private:
    Look m_look;
};

// The widget that holds the pieces' layouts and paints them, each clipped to its place as a
// widget would be.
class PieceCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PieceCanvas(QWidget *parent = nullptr);

    // Keeps the piece for painting and returns it for a layout of this widget, which owns it.
    template <class Piece>
    Piece *add(Piece *piece)
    {
        m_pieces.push_back(piece);
        return piece;
    }
    // The same for a piece drawn by `look` (a fixed size unless told otherwise).
    template <class Look>
    LookPiece<Look> *addLook(Look look, QSizePolicy policy = QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed),
                             Qt::Alignment alignment = {})
    {
        return add(new LookPiece<Look>(std::move(look), policy, alignment));
    }

    const std::vector<const PaintedPiece *> &pieces() const { return m_pieces; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<const PaintedPiece *> m_pieces;
};

} // namespace browse
