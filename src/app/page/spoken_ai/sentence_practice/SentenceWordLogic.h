#pragma once

// The practice page's "词汇" tab: the book's words, the row last tapped, the row whose voice
// plays on the shared word-voice player, and word study of one word. No widget header.

#include "common/repository/api/ai_api/AiApi.h"
#include "core/base/Observable.h"

#include <QObject>

#include <memory>
#include <optional>

class QWidget;

namespace spoken {

class SentenceWordLogic : public QObject {
    Q_OBJECT
public:
    using Word = model::scene_book_word::SceneBookWordBeans;

    explicit SentenceWordLogic(std::optional<model::book_sentence_list::BookSentenceList> sentences,
                               QObject *parent = nullptr);
    ~SentenceWordLogic() override;

    const std::optional<model::book_sentence_list::BookSentenceList> sentences;
    // Absent until the answer arrives (compared by identity).
    core::Observable<std::shared_ptr<const model::scene_book_word::SceneBookWord>> words;
    core::Observable<int> selectedIndex{-1};
    core::Observable<int> playingIndex{-1};
    // The playing icon animates while true.
    core::Observable<bool> isAnimating{false};

    int wordCount() const;
    std::optional<Word> wordAt(int index) const;

    core::Future<void> fetchWordPage();
    void tapRow(int index);
    void tapPill(int index);
    // "去学习": the login check, word study of that word; both marks cleared once it closes.
    core::Future<void> study(int index, QWidget *context = nullptr);
    void pauseAudioIfPlaying();

private:
    void initAudioPlayer();
    void playWord(const QString &url);

    net::AiApi m_aiApi;
    int m_playerSubscription = 0;
};

} // namespace spoken
