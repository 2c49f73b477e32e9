#pragma once

// The practice page's "阅读" tab without its widgets: the model voice of the sentences played
// one after another, the current sentence and the word being spoken in it, the picture, the
// cover mode, speed, the single-sentence loop, the word look-up mark and the PDF export. The
// tab's view draws it and forwards taps.

#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "common/repository/model/ai_chat/SceneIndexListV2.h"
#include "core/base/Observable.h"
#include "core/async/Future.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace media {
class DefaultVoiceUtils;
}

namespace spoken {

// The setting that names the picture shown before a sentence brings its own.
inline const QString kSceneBookDefaultPictureKey = QStringLiteral("scene_book_default_picture_url");
inline const QString kSingleCycleOnText = QStringLiteral("打开单句循环");
inline const QString kSingleCycleOffText = QStringLiteral("关闭单句循环");
inline const QString kDrawerTitle = QStringLiteral("外刊时文");

enum class CoverMode { none = 0, chinese = 1, english = 2, both = 3 };

class SentencePracticeReadLogic : public QObject {
    Q_OBJECT
public:
    using Sentence = model::book_sentence_list::SceneBookSentenceList;
    using Sentences = std::shared_ptr<const model::book_sentence_list::BookSentenceList>;
    using SceneBooks = std::vector<model::scene_index_list_v2::SceneBookInfo>;

    static const QList<double> kSpeeds;
    static const QStringList kCoverLabels;

    explicit SentencePracticeReadLogic(QObject *parent = nullptr);
    ~SentencePracticeReadLogic() override;

    media::DefaultVoiceUtils *player() const { return m_player; }

    core::Observable<QString> pictureUrl;
    bool pictureShown = true;
    core::Observable<int> coverMode{0};
    core::Observable<int> currentIndex{-1};
    core::Observable<QString> lookedUpWord;
    core::Observable<bool> singleCycle{false};
    core::Observable<qint64> positionMs{0};

    // The page's data: the book shown and its sentences (may be absent).
    void setBooks(const SceneBooks &books, int index);
    void setSentences(const Sentences &sentences);
    const Sentences &sentences() const { return m_sentences; }
    const SceneBooks &sceneBooks() const { return m_books; }
    int bookIndex() const { return m_bookIndex; }
    QString title() const;
    int sentenceCount() const;
    std::optional<Sentence> sentenceAt(int index) const;

    void initData();
    void updatePicture(int index);
    void play(int index);
    void nextPlay(int index);
    void pauseAudioIfPlaying();
    void toggleCollapse();

    // Taps: a card (or a word of a sentence that is not current), a word of the current
    // sentence (the look-up; settles when it has ended), the AI icon.
    void tapSentence(int index);
    core::Future<void> tapWord(const QString &word, QWidget *context = nullptr);
    void tapAi(int index);

    // The control bar; each runs the login check first.
    void chooseSpeed(double speed, QWidget *context = nullptr);
    void chooseCoverMode(int mode, QWidget *context = nullptr);
    void tapPlay(QWidget *context = nullptr);
    void toggleSingleCycle(QWidget *context = nullptr);
    core::Future<void> exportPdf(QWidget *context = nullptr);
    bool isPlaying() const;

    // A book picked in the drawer: the page switches, the tab starts again at sentence 0.
    void pickBook(int index);
    std::function<void(int)> onBookSwitch;

    // The words of a sentence's English text (split at single blanks, empty pieces dropped).
    static QStringList wordsOf(const Sentence &sentence);
    static QString normalizeWord(const QString &word);
    // Whether word `wordIndex` (text `word`) of `sentence` is spoken at `positionMs`.
    static bool isPlayingWord(qint64 positionMs, const Sentence &sentence, const QString &word, int wordIndex);
    // A drawer row: "01. name", "10. name", "100. name".
    static QString drawerLabel(int index, const QString &bookName);
    static QString speedIcon(double speed, bool selected);
    static QString coverIcon(int mode, bool selected);

signals:
    // The sentence list is to scroll so that `index` sits at 0.2 of its height.
    void scrollRequested(int index);
    void changed();

private:
    void onPlayerEvent(const QVariantMap &event);

    media::DefaultVoiceUtils *m_player;
    Sentences m_sentences;
    SceneBooks m_books;
    int m_bookIndex = 0;
    bool m_disposed = false;
};

} // namespace spoken
