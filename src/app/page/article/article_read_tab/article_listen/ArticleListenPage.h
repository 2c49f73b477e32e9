#pragma once

// "听说": the listen tab's frame. Three modes as chips over a pager ("听力模式", "跟读模式",
// "配音作品"); while listening, the settings button and the translation menu. The stored
// settings are applied before the listening mode is made, so it loads the right voice at once.

#include "core/async/OneAtATime.h"
#include "page/article/article_read_tab/ArticleTabHandlers.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/article_listen/ArticleListenMode.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"

#include <QList>
#include <array>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace article {

class ArticleReadTabController;
class ArticleTabPager;
class TapBox;

inline const QStringList kListenModeLabels{QStringLiteral("听力模式"), QStringLiteral("跟读模式"),
                                           QStringLiteral("配音作品")};

// The translation menu's modes in their order, with label and icon.
inline constexpr std::array<TranslateMode, 4> kTranslateMenu{TranslateMode::cn, TranslateMode::eng, TranslateMode::all,
                                                            TranslateMode::none};
QString translateModeLabel(TranslateMode mode);
QString translateModeIcon(TranslateMode mode);

class ArticleListenPage : public QWidget {
    Q_OBJECT
public:
    ArticleListenPage(ArticleReadTabController *controller, ListenTabHandler *handler, QWidget *parent = nullptr);
    ~ArticleListenPage() override;

    bool isPreferenceLoaded() const { return m_preferenceLoaded; }
    int lastModeIndex() const { return m_lastModeIndex; }
    ArticleTabPager *modePager() const { return m_pager; }
    ArticleListenMode *listenMode() const { return m_listenMode; }
    ArticleListenFollowAndRead *followRead() const { return m_followRead; }
    ArticleDubbingWorksTab *worksTab() const { return m_works; }
    QWidget *settingsButton() const { return m_settingsButton; }
    QWidget *translateMenu() const { return m_translateMenu; }
    // Settles when the stored settings have been applied (for tests).
    core::Future<void> preferenceLoaded() const { return m_preferenceDone.future(); }

    // A chip tap.
    void selectMode(int index);
    // A translation menu item: needs a learner.
    void chooseTranslateMode(TranslateMode mode);
    // The settings button: pause, the sheet, then the settings and the countdown anew.
    // The settings sheet; a tap while it is on its way is ignored.
    core::Future<void> showReadMenuButton();
    // What follows the sheet's closing (public for tests).
    core::Future<void> applySettingsAfterSheet();
    core::Future<void> loadReadPreference();

private:
    core::OneAtATime m_settingsSheet;
    void onModeSettled(int index);
    void refreshHeader();
    void ensureModePages();
    QWidget *buildTranslateMenu();
    // The translation menu made again: for the mode it shows, or in the turned window's sizes.
    void replaceTranslateMenu();

    QPointer<ArticleReadTabController> m_controller;
    ListenTabHandler *m_handler;
    int m_lastModeIndex = 0;
    bool m_preferenceLoaded = false;
    core::Promise<void> m_preferenceDone;
    ArticleTabPager *m_pager = nullptr;
    QList<TapBox *> m_chips;
    QWidget *m_settingsButton = nullptr;
    QWidget *m_translateMenu = nullptr;
    QHBoxLayout *m_headerActions = nullptr;
    QWidget *m_listenHolder = nullptr;
    QWidget *m_followHolder = nullptr;
    QPointer<ArticleListenMode> m_listenMode;
    QPointer<ArticleListenFollowAndRead> m_followRead;
    QPointer<ArticleDubbingWorksTab> m_works;
    TranslateMode m_menuMode = TranslateMode::eng;
};

} // namespace article
