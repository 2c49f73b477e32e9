#pragma once

// A short text in a rounded bubble with a small arrow, next to a rectangle of the screen (the
// line of a tapped phrase). The bubble lies over everything in the root overlay until a tap
// outside it, the next show, its controller or the view's end hides it.

#include "common/interaction/PopupGeometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace interaction {

class QuorvaneEnglishPopup;

// Drives one QuorvaneEnglishPopup at a time; does nothing while detached.
class QuorvaneEnglishPopupController {
public:
    // `anchor` in global coordinates.
    void show(const QRectF &anchor, const QString &text);
    void hide();
    bool isAttached() const { return m_popup != nullptr; }

private:
    friend class QuorvaneEnglishPopup;
    QPointer<QuorvaneEnglishPopup> m_popup;
};

class QuorvaneEnglishPopup : public QWidget {
    Q_OBJECT
public:
    QuorvaneEnglishPopup(QWidget *child, QuorvaneEnglishPopupController *controller, std::function<void()> onShow,
                         std::function<void()> onHide, QWidget *parent = nullptr);
    ~QuorvaneEnglishPopup() override;

    void setController(QuorvaneEnglishPopupController *controller);
    // The open bubble's overlay (null when none is open).
    QWidget *bubbleOverlay() const { return m_overlay; }
    QString text() const { return m_text; }

    // The bubble's size for `text` in a window `windowWidth` wide.
    static QSizeF measureBubbleSize(const QString &text, double windowWidth);

private:
    friend class QuorvaneEnglishPopupController;
    void showAt(const QRectF &anchor, const QString &text);
    void showPopup(const QRectF &anchor);
    void hidePopup(bool notify = true);

    QuorvaneEnglishPopupController *m_controller = nullptr;
    std::function<void()> m_onShow;
    std::function<void()> m_onHide;
    QPointer<QWidget> m_overlay;
    QString m_text;
};

} // namespace interaction
