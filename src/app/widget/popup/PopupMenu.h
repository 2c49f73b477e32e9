#pragma once

// A trigger view that opens a small floating box with an arrow next to it ("/popup_menu"
// route: one at a time, any code can tell it is open and close it with PopupMenu::pop), and
// the menu of item views built on it: a row in the landscape layout, a column in the portrait.

#include "common/interaction/PopupGeometry.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace interaction {

struct PopupMenuOptions {
    std::optional<QColor> backgroundColor; // white when absent
    std::optional<QColor> arrowColor;      // white when absent
    bool showArrow = true;
    double contentInset = 0;
};

class PopupMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 150;

    // Takes `child` (the trigger) and `content` (shown in the box each time it opens; the
    // menu keeps it between openings).
    PopupMenu(QWidget *child, QWidget *content, PopupMenuOptions options = {}, QWidget *parent = nullptr);
    ~PopupMenu() override;

    // Closes the open popup menu, if any; never the page.
    static void pop(QWidget *context);

    // Opens the box for the trigger; nothing while any popup menu is open.
    void showPopup();
    QWidget *trigger() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_child;
    QPointer<QWidget> m_content;
    PopupMenuOptions m_options;
};

// The route's view: the dimmed barrier with the box and its arrow placed on it.
class PopupLayer : public QWidget {
    Q_OBJECT
public:
    // `home`: the menu the content goes back to when the popup closes.
    PopupLayer(QWidget *content, PopupMenuOptions options, QRectF trigger, QWidget *home);
    ~PopupLayer() override;

    const PopupPlacement &placement() const { return m_placement; }
    QWidget *box() const { return m_box; }
    // Places the box again for its content's current size and the trigger's current place.
    void relayout();
    QRectF arrowRect() const;
    // Shrinks and fades the box back into the arrow, then pops the route.
    Q_INVOKABLE void dismiss();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void animate(double from, double to);

    QPointer<QWidget> m_home;
    QPointer<QWidget> m_content;
    PopupMenuOptions m_options;
    QRectF m_trigger;
    QWidget *m_box;
    PopupPlacement m_placement;
    QVariantAnimation *m_opening;
    QPixmap m_openingPicture;
    double m_progress = 1.0;
    bool m_closing = false;
};

struct VerticalPopupMenuOptions {
    std::optional<QColor> backgroundColor;
    std::optional<QColor> arrowColor;
    std::optional<double> contentInset; // 2 h when absent
    bool showArrow = true;
    bool showDivider = false;
    bool withFocusField = false; // a hidden field takes the keyboard focus while open
};

// The items are laid out for the window shape of the moment; when the window switches between
// the landscape and the portrait layout the menu lays them out again, whether it is open (the
// box is placed anew) or waiting to be opened again.
class VerticalPopupMenu : public PopupMenu {
    Q_OBJECT
public:
    VerticalPopupMenu(QWidget *child, const QList<QWidget *> &items, VerticalPopupMenuOptions options = {},
                      QWidget *parent = nullptr);

    // The item layout alone, in the current window shape.
    static QWidget *buildContent(const QList<QWidget *> &items, bool showDivider, bool withFocusField);
    // (Re)lays `items` out in `content` for the current window shape.
    static void layOutContent(QWidget *content, const QList<QWidget *> &items, bool showDivider, bool withFocusField);

    QWidget *content() const { return m_itemsContent; }
    // Whether the items currently stand in a row (the landscape layout).
    bool laidOutInRow() const { return m_landscape; }

private:
    void followWindowShape();

    QList<QPointer<QWidget>> m_items;
    QPointer<QWidget> m_itemsContent;
    bool m_showDivider;
    bool m_withFocusField;
    bool m_landscape;
};

} // namespace interaction
