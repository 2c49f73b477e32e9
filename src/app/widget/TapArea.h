#pragma once

// The tappable area of the pages: a widget around its own children (a row, a card, a header
// item) that runs its action, and says `clicked`, when a left-button press is released inside it.

#include <QWidget>

#include <functional>

namespace core {

class TapArea : public QWidget {
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget *parent = nullptr);
    explicit TapArea(QWidget *parent) : TapArea(std::function<void()>{}, parent) {}
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // What a tap does, for keyboard paths and tests.
    void tap();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace core
