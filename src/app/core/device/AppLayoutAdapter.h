#pragma once

// Turns the announced window layout into the design size of the screen-adaptation layer:
// 834 x 556 in the landscape layout, 375 x 812 in the portrait layout. The adaptive host it
// builds reports the window's size to the layer whenever the size or the layout changes, and
// views rebuild on the layer's `changed`.

#include <QSizeF>
#include <QPointer>
#include <QWidget>

namespace core {

class AppLayoutAdapter {
public:
    static AppLayoutAdapter &instance();

    QSizeF designSize() const;
    // Wraps the inner application so that it fills the host and is laid out for the current
    // layout. The host owns `app`.
    QWidget *buildAdaptiveApp(QWidget *app, QWidget *parent = nullptr) const;

private:
    AppLayoutAdapter() = default;
};

// The full-size box the inner application lives in.
class AdaptiveAppHost : public QWidget {
    Q_OBJECT
public:
    AdaptiveAppHost(QWidget *app, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configureAdaptation();

    QPointer<QWidget> m_window;
};

} // namespace core
