#pragma once

// Keyboard focus of one input, as a handle its owner can hold without the widget: whether the
// input has focus, a request for it, giving it up, and `changed` after each gain or loss. A
// node not attached to a widget never gains focus; requests to it do nothing.

#include <QObject>
#include <QPointer>

class QWidget;

namespace interaction {

class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject *parent = nullptr);

    bool hasFocus() const { return m_hasFocus; }
    bool isAttached() const { return !m_widget.isNull(); }
    void requestFocus();
    void unfocus();

    // Follows `widget`'s focus from now on (nullptr detaches).
    void attach(QWidget *widget);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHasFocus(bool hasFocus);

    QPointer<QWidget> m_widget;
    bool m_hasFocus = false;
};

} // namespace interaction
