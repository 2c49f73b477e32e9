#pragma once

// The strip an answer field lays over the bottom of the window while it has keyboard focus:
// full width, raised by the space an on-screen keyboard takes (none on the desktop), on a
// light grey surface. Nothing in it takes keyboard focus, so its buttons leave the focus in
// the field.

#include <QPointer>
#include <QWidget>

namespace interaction {

class KeyboardToolbarStrip : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kSurface{0xF2, 0xF2, 0xF2};

    // Lies over `host` (a navigator's overlay, or a window) with `content` filling it.
    KeyboardToolbarStrip(QWidget *host, int height, QWidget *content);

    QWidget *content() const { return m_content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void reposition();

    int m_height;
    QPointer<QWidget> m_content;
};

} // namespace interaction
