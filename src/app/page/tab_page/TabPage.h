#pragma once

// The main screen: five tabs along the bottom ("阅读", "时文", "口语", "书架", "我的") on the
// page background, and above them the floating mini player of the chapter audio while a
// logged-in learner has a chapter playing.

#include "common/config/AppConfig.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace core {

class DraggableFloatingActionButton;
class MiniPlayer;
class NavigationBarWidget;

class TabPage : public QWidget {
    Q_OBJECT
public:
    explicit TabPage(int appBrandIndex = AppConfig::appBrandIndex(), QWidget *parent = nullptr);

    // Channels 8 and 11 have no spoken-English tab.
    bool hideSpokenModule() const;
    QStringList tabLabels() const;
    // Each tab's page maker: the bar makes a page when its tab is first shown.
    QList<std::function<QWidget *()>> tabItems() const;
    QStringList tabIcons() const;
    QStringList tabActiveIcons() const;

    NavigationBarWidget *navigationBar() const { return m_navigation; }
    // The mini player's slot; nullptr while it shows nothing.
    DraggableFloatingActionButton *floatingSlot() const;
    MiniPlayer *miniPlayer() const { return m_miniPlayer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Tab;
    QList<Tab> tabs() const;
    void registerTabControllers();
    void applySizes();
    DraggableFloatingActionButton *floatingActionButton();
    void refreshFloatingSlot();
    bool miniPlayerWanted() const;
    QPointF miniPlayerRestingOffset() const;

    int m_appBrandIndex;
    QPixmap m_background;
    NavigationBarWidget *m_navigation = nullptr;
    DraggableFloatingActionButton *m_floating = nullptr;
    MiniPlayer *m_miniPlayer = nullptr;
};

} // namespace core
