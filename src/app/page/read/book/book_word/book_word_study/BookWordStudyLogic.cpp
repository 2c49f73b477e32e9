/*
 * Keeps the chapter's words, the paging state and the two row marks in observables that a page can
 * watch. onInit() has to run first, since it creates the refresh controller that onRefresh() and
 * onLoading() use unchecked. onRefresh() replaces the list with page 1 and onLoading() appends the
 * next page. Playing a row sets playingIndex, and the shared voice player's ended event clears it.
 */
#include "BookWordStudyLogic.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/audio/TxVoiceUtils.h"
#include "common/repository/api/ReadApi.h"

namespace reader {

BookWordStudyLogic::BookWordStudyLogic(qint64 bookId, qint64 catalogueId, QObject *parent)
    : core::Controller(parent), m_bookId(bookId), m_catalogueId(catalogueId)
{
}

QString BookWordStudyLogic::tagFor(qint64 bookId, qint64 catalogueId)
{
    return QStringLiteral("_%1_%2").arg(bookId).arg(catalogueId);
}

void BookWordStudyLogic::onInit()
{
    // Opening the word list silences the chapter.
    if (auto *player = media::TxVodPlayerGetController::to())
        player->pause();
    // Created before onRefresh(), whose result handlers report to it.
    m_refresh = new core::RefreshController(this);
    onRefresh();
    initAudioPlayer();
}

void BookWordStudyLogic::onClose()
{
    // The voice player is shared and outlives this controller's use of it, so the listener is
    // taken off its stream here. -1 means none was registered.
    if (m_voiceListener >= 0)
        media::TxVoiceUtils::instance().playerEventStream().cancel(m_voiceListener);
    m_voiceListener = -1;
    core::Controller::onClose();
}

void BookWordStudyLogic::initAudioPlayer()
{
    media::TxVoiceUtils::instance()
        .initVoice()
        .then(this,
              [this]() {
                  m_voiceListener = media::TxVoiceUtils::instance().playerEventStream().listen(
                      this, [this](const QVariantMap &event) {
                          // The number is read from "event" if that key exists, otherwise from
                          // "code". With neither, toInt() gives 0, which matches no case here.
                          const int code = event.contains(QStringLiteral("event")) ? event.value(QStringLiteral("event")).toInt()
                                                                                   : event.value(QStringLiteral("code")).toInt();
                          if (code == kVoiceEnded)
                              playingIndex = -1;
                      });
              })
        // Without the voice player the list still works, without the playing mark.
        .recover(this, [](const core::Failure &) {});
}

core::Future<std::vector<WordBeanList>> BookWordStudyLogic::fetchWordPage(int page)
{
    return net::ReadApi::instance().catalogueWordPageList(m_bookId, m_catalogueId, page);
}

core::Future<void> BookWordStudyLogic::onRefresh()
{
    // Loading is announced just while there are no words, so pulling on a filled list leaves its
    // state as it is.
    if (wordList().empty())
        firstPage = FirstPage::loading;
    return fetchWordPage(1)
        .then(this,
              [this](const std::vector<WordBeanList> &words) {
                  // Paging state changes on success alone. With three pages loaded, a refresh that
                  // succeeds goes back to page 1.
                  m_pageNo = 1;
                  m_hasMore = true;
                  wordList = words;
                  firstPage = words.empty() ? FirstPage::empty : FirstPage::shown;
                  m_refresh->refreshCompleted();
                  // The no-more-data footer is reset before the short-page test, which may set it
                  // again: 16 words leave more to load, 5 words end the list.
                  m_refresh->resetNoData();
                  if (int(words.size()) < kPageSize) {
                      m_hasMore = false;
                      m_refresh->loadNoData();
                  }
              })
        .recover(this, [this](const core::Failure &) {
            // The words loaded so far stay, with the page count and footer that go with them;
            // the learner can pull again.
            if (wordList().empty())
                firstPage = FirstPage::failed;
            m_refresh->refreshFailed();
        });
}

core::Future<void> BookWordStudyLogic::onLoading()
{
    // Once the end is known, a pull is answered without asking the server.
    if (!m_hasMore) {
        m_refresh->loadNoData();
        return core::Future<void>::resolved();
    }
    // Counted up before the request and down again on failure: from page 2 a failed load of page 3
    // returns to 2.
    ++m_pageNo;
    return fetchWordPage(m_pageNo)
        .then(this,
              [this](const std::vector<WordBeanList> &words) {
                  // Reached when the total is an exact multiple of the page size: after 32 words,
                  // page 3 comes back empty.
                  if (words.empty()) {
                      m_hasMore = false;
                      m_refresh->loadNoData();
                      return;
                  }
                  auto &list = wordList.edit();
                  list.insert(list.end(), words.begin(), words.end());
                  wordList.refresh();
                  // A full page may have a successor, a shorter one is the last: 16, 16 and 7
                  // words end the list at 39.
                  if (int(words.size()) >= kPageSize) {
                      m_refresh->loadComplete();
                  } else {
                      m_hasMore = false;
                      m_refresh->loadNoData();
                  }
              })
        .recover(this, [this](const core::Failure &) {
            // The failed page is asked for again by the next pull.
            --m_pageNo;
            m_refresh->loadFailed();
        });
}

void BookWordStudyLogic::playWord(const QString &url)
{
    if (!url.isEmpty())
        media::TxVoiceUtils::instance().playNetUrl(url);
}

// Moves both marks to the row, as playWordAt() sets the playing one. An index outside the list
// changes nothing; the negative test comes first because a cast to size_t would make -1 huge.
void BookWordStudyLogic::selectWord(int index)
{
    if (index < 0 || size_t(index) >= wordList().size())
        return;
    selectedIndex = index;
    playWordAt(index);
}

void BookWordStudyLogic::playWordAt(int index)
{
    if (index < 0 || size_t(index) >= wordList().size())
        return;
    playWord(wordList()[size_t(index)].wordVoiceEn.value_or(QString()));
    playingIndex = index;
}

void BookWordStudyLogic::setInNotebook(int index, bool inNotebook)
{
    if (index < 0 || size_t(index) >= wordList().size())
        return;
    // Changes the loaded word in place, without asking the server again. The list keeps its
    // length, and refresh() makes watchers redraw the row's icon.
    wordList.edit()[size_t(index)].newWordStatus = inNotebook ? 1 : 0;
    wordList.refresh();
}

// Resets the marks alone; a voice that is still sounding is not stopped.
void BookWordStudyLogic::clearMarks()
{
    selectedIndex = -1;
    playingIndex = -1;
}

} // namespace reader
