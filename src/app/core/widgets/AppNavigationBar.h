#pragma once

// The flat top bar of the follow-read page: a round back icon on the left and a blue title in
// the middle, cut with "…" when longer than the bar. The back icon first tells the page, then closes the root navigator's top route.

#include <QWidget>

#include <functional>

class QToolButton;

namespace core {

class ElidedLabel;

class AppNavigationBar : public QWidget {
    Q_OBJECT
public:
    AppNavigationBar(std::function<void()> onBack, const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // Re-reads the design-unit sizes (the window's size or layout changed).
    void applySizes();

private:
    void goBack();

    std::function<void()> m_onBack;
    QToolButton *m_back;
    ElidedLabel *m_title;
    QWidget *m_leading;
};

} // namespace core
