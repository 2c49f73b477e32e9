#pragma once

// The word-study page: the words of a list one at a time, each through the steps the study
// settings switch on, with word tabs, a step bar, one page per step and "上一词"/"下一词".
// Any page opens it with a WordDetailParam:
//
//     WordDetailPage::push(this, WordDetailParam::bookPageOneWord("单词详情", id, word))
//         .then(this, [this](const QVariant &) { reloadList(); });
//
// The page closes with no result. Its logic lives in WordDetailPageState.

#include "core/async/Future.h"
#include "page/word/word_detail/WordDetailPageState.h"
#include "page/word/word_detail/bean/WordDetailParam.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace core {
class AssetIconButton;
}

namespace wordstudy {

class LoadDataView;
class StepBar;
class StepPager;
class WordMoveButton;
class WordTabBar;
class TopRightConfigView;

inline const QString kPreviousWordText = QStringLiteral("上一词");
inline const QString kNextWordText = QStringLiteral("下一词");

class WordDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit WordDetailPage(const WordDetailParam &param, QWidget *parent = nullptr);
    ~WordDetailPage() override;

    // Pushes a new page for `param` on the navigator of `context`; settles when it has closed.
    static core::Future<QVariant> push(QWidget *context, const WordDetailParam &param);

    WordDetailPageState *state() const { return m_state; }
    // The first load has ended (successfully or not); for tests and openers that wait.
    core::Future<void> loaded() const { return m_loaded; }

    // Parts, for tests.
    QWidget *stepView(StepType type) const { return m_stepViews.value(indexOf(type)); }
    WordTabBar *wordTabs() const;
    StepBar *stepBar() const;
    StepPager *stepPager() const;
    WordMoveButton *previousButton() const;
    WordMoveButton *nextButton() const;
    QWidget *moveRow() const { return m_moveRow; }
    core::AssetIconButton *backButton() const;
    core::AssetIconButton *settingsButton() const;
    LoadDataView *loadDataView() const;
    // The settings sheet while it is open.
    TopRightConfigView *configView() const;

    // What the settings icon does.
    void openSettings();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPhase();
    void buildStudying();
    void createStepViews();
    QWidget *createStepView(StepType type);
    void createRemainingStepViews();
    void refresh();
    void refreshPages();
    void placeMoveRow();
    void openSentenceSheet(const LearnBackBean &bean);
    QWidget *buildTopBar(bool landscape);

    WordDetailParam m_param;
    WordDetailPageState *m_state = nullptr;
    core::Future<void> m_loaded;
    bool m_opened = false;
    bool m_landscape = true;

    QVBoxLayout *m_root = nullptr;
    QPointer<QWidget> m_body;
    QPointer<LoadDataView> m_loadView;
    QHash<int, QWidget *> m_stepViews;
    // Empty pages standing in for step views not built yet.
    QHash<int, QPointer<QWidget>> m_standIns;
    bool m_remainingScheduled = false;
    QPointer<WordTabBar> m_tabs;
    QPointer<StepBar> m_stepBar;
    QPointer<StepPager> m_pager;
    QPointer<QWidget> m_moveRow;
    QPointer<QWidget> m_moveRowHolder;
    QPointer<WordMoveButton> m_previous;
    QPointer<WordMoveButton> m_next;
    QPointer<core::AssetIconButton> m_back;
    QPointer<core::AssetIconButton> m_settings;
    QPointer<TopRightConfigView> m_configView;
};

} // namespace wordstudy
