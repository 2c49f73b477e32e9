#pragma once

// The chapter word list without widgets: pages of 16 words from the server, the highlighted
// and the playing row, and the word voices on the shared voice player.

#include "common/repository/model/CatalogueWordKindAndWords.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "core/base/RefreshController.h"

#include <vector>

namespace reader {

using WordBeanList = model::catalogue_word_kind_and_words::WordBeanList;

// The loaded words. Never compared (the beans have no equality), so every assignment notifies.
struct WordBeanVector : std::vector<WordBeanList> {
    WordBeanVector() = default;
    WordBeanVector(std::vector<WordBeanList> words) : std::vector<WordBeanList>(std::move(words)) {}
    bool operator==(const WordBeanVector &) const = delete;
};

class BookWordStudyLogic : public core::Controller {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;
    // The voice player's events.
    static constexpr int kVoiceStarted = 2004;
    static constexpr int kVoiceEnded = 2006;

    // What the list shows before it has words.
    enum class FirstPage { loading, empty, failed, shown };

    BookWordStudyLogic(qint64 bookId, qint64 catalogueId, QObject *parent = nullptr);

    static QString tagFor(qint64 bookId, qint64 catalogueId);

    qint64 bookId() const { return m_bookId; }
    qint64 catalogueId() const { return m_catalogueId; }
    int pageNo() const { return m_pageNo; }
    bool hasMore() const { return m_hasMore; }
    core::RefreshController *refreshLastController() const { return m_refresh; }

    core::Observable<WordBeanVector> wordList;
    core::Observable<FirstPage> firstPage{FirstPage::loading};
    core::Observable<int> selectedIndex{-1};
    core::Observable<int> playingIndex{-1};

    core::Future<void> onRefresh();
    core::Future<void> onLoading();
    void playWord(const QString &url);
    // A tap on a row: highlight it and play its voice.
    void selectWord(int index);
    // A tap on a row's phonetic pill: play without changing the highlight.
    void playWordAt(int index);
    // The notebook sheet reported whether the word is in a notebook now.
    void setInNotebook(int index, bool inNotebook);
    // Back from the word-study page.
    void clearMarks();

    void onInit() override;
    void onClose() override;

private:
    core::Future<std::vector<WordBeanList>> fetchWordPage(int page);
    void initAudioPlayer();

    qint64 m_bookId;
    qint64 m_catalogueId;
    int m_pageNo = 1;
    bool m_hasMore = true;
    core::RefreshController *m_refresh = nullptr;
    int m_voiceListener = -1;
};

} // namespace reader
