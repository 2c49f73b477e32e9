#pragma once

// What the reading home holds and does without a screen: the home data and the state of its
// load, the learner's textbook card (its TextbookReadingEntryController, owned here for the
// page's whole life), the reaction to every change of the logged-in user, and the two start-up
// duties run after the page's first frame: the version check that sets the update hint of the
// user centre, and the refresh of the logged-in user.

#include "core/base/FailureLook.h"
#include "common/repository/model/HomeDataInfo.h"
#include "core/async/Future.h"

#include <QObject>

#include <optional>

namespace textbook {
class TextbookReadingEntryController;
}

namespace browse {

class ReadHomeController : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, content, noNetwork };

    explicit ReadHomeController(QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    // What the last failed load showed (meaningful in the noNetwork phase).
    core::FailureLook failure() const { return m_failure; }
    const std::optional<model::home_data_info::HomeDataInfo> &homeData() const { return m_homeData; }
    textbook::TextbookReadingEntryController *textbook() const { return m_textbook; }
    bool hasTextbookCard() const;

    // The load: the home data, then the textbook versions of the card's grade. Content shows
    // once the home data is there, even when the versions fail; without home data the page
    // offers "重试". A newer load drops the answers of an older one.
    core::Future<void> initData();
    // The start-up duties: the version check, then the user refresh, which runs even when the
    // check failed (it is what loads a logged-in learner's textbook card).
    core::Future<void> runStartupDuties();

signals:
    // The phase, the home data or the textbook card changed.
    void changed();

private:
    void onUserChanged();
    core::Future<void> checkVersion();

    textbook::TextbookReadingEntryController *m_textbook;
    std::optional<model::home_data_info::HomeDataInfo> m_homeData;
    Phase m_phase = Phase::loading;
    core::FailureLook m_failure;
    quint64 m_loadGeneration = 0;
};

} // namespace browse
