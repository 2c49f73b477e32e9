#pragma once

// What the plan word list and the plan review list share: the word rows with their own cover
// values (a tapped row is uncovered), the playing look of the selected row that follows the
// shared word-voice player, one page request at a time, and the reload 500 ms after word
// study closes. Free of widget headers.

#include "common/repository/model/PlanWordListBean.h"
#include "core/base/BaseController.h"
#include "page/word/note_common/WordListState.h"
#include "page/word/word_study_plan/PlanStudyLink.h"

#include <QVariantMap>

#include <chrono>
#include <optional>

namespace media {
class TimerSource;
}

namespace notebook {

using PlanWordItemBean = net::plan_word_list_bean::PlanWordItemBean;
using PlanWordListBean = net::plan_word_list_bean::PlanWordListBean;

inline constexpr std::chrono::milliseconds kPlanReloadDelay{500};

class PlanWordListController : public core::BaseController {
    Q_OBJECT
public:
    explicit PlanWordListController(QVariantMap arguments, QObject *parent = nullptr);
    ~PlanWordListController() override;

    // The plan id as the route carried it, in its text form, and the title.
    QString planId() const;
    QString bookName() const;

    WordListState state;
    core::Observable<bool> playing{false};
    const core::Observable<std::vector<PlanWordItemBean>> &words() const { return m_words; }
    static WordRowData rowData(const PlanWordItemBean &item);

    // Whether row `item` hides what the page's cover mode hides.
    bool isCovered(const PlanWordItemBean &item) const;

    // One page; with `reload` the rows are replaced. One request runs at a time: a reload
    // supersedes a running request (whose answer is then dropped), a load-more asked for
    // meanwhile is dropped. The page number moves on only when a load-more answer is applied.
    core::Future<void> loadUserWordList(int pageNo, bool reload);
    virtual void onRefresh();
    void onLoading();

    void changeCoverIndex(int index);
    void selectWord(int position);
    void playWordVoice(const QString &url);

    // The word at which word study starts; nothing without rows.
    std::optional<qint64> startWordId() const;
    virtual std::optional<PlanStudyParams> studyParams() const = 0;

    void scheduleRefresh();
    bool refreshPending() const { return m_refreshTimer != nullptr; }

    void onClose() override;

    // Tests move the reload timer by hand (nullptr restores the system's).
    static void setTimerSource(media::TimerSource *source);

protected:
    // The server's page for this list and the count it shows.
    virtual core::Future<PlanWordListBean> requestPage(int pageNo) = 0;
    virtual std::optional<qint64> countOf(const PlanWordListBean &answer) const = 0;
    // False when the list has nothing it could ask for (the review list without days).
    virtual bool canRequest() const { return true; }

    // Replaces the rows outright (the review calendar's first day), superseding requests.
    void replaceRows(std::vector<PlanWordItemBean> rows, std::optional<qint64> count);
    void cancelVoiceSubscription();
    void _cancelRefreshTimer();
    std::optional<qint64> parsedPlanId() const;

    QVariantMap m_arguments;
    core::Observable<std::vector<PlanWordItemBean>> m_words;
    quint64 m_serial = 0;
    bool m_running = false;

private:
    QObject *m_voiceListener = nullptr;
    QObject *m_refreshTimer = nullptr;
};

} // namespace notebook
