#pragma once

// The chapter's sentences as a list that follows the shared chapter player: the sentence being
// played is highlighted in blue and its words can be tapped to look them up; tapping another
// sentence jumps there; covered texts stand as coloured bars of their own length.

#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace media {

class TxVodPlayerGetController;

// One sentence of the list: its English line and, below it, its Chinese line.
class LyricSentenceItem : public QWidget {
    Q_OBJECT
public:
    LyricSentenceItem(int index, QWidget *parent = nullptr);
    int index() const { return m_index; }
    QLabel *englishLabel() const { return m_english; }
    QLabel *chineseLabel() const { return m_chinese; }

signals:
    void tapped(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    QLabel *m_english;
    QLabel *m_chinese;
};

class LyricView : public QWidget {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;
    using SentenceList = std::vector<model::catalogue_detail_data::SentenceDtoList>;
    // Opens the look-up of a tapped word; the future settles when the look-up closes.
    using WordLookup = std::function<core::Future<void>(QWidget *context, const QString &word)>;

    static constexpr Duration kScrollDuration{300};

    // `player` is the shared chapter player (the registered one when null).
    LyricView(SentenceList sentenceList, int coverType, int mediaType, std::function<void(Duration)> onSentenceTap,
              TxVodPlayerGetController *player = nullptr, QWidget *parent = nullptr);

    // The tap-a-word look-up installs itself here; without one a tapped word only pauses.
    static void setWordLookup(WordLookup lookup);

    void setSentenceList(SentenceList sentenceList);
    void setCoverType(int coverType);
    // The reader settings the list follows: font level (0, 1, 2) and automatic paging.
    void setReadSetting(int fontLevel, bool autoPage);

    // Clears the highlight and scrolls back to the first sentence (a new chapter, starting over).
    void reset();

    int currentIndex() const { return m_currentIndex; }
    const QString &tappedWord() const { return m_tappedWord; }
    int itemCount() const { return int(m_items.size()); }
    LyricSentenceItem *item(int index) const { return m_items.value(index); }
    // Items at least partly on screen, in order.
    QList<int> visibleItems() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    // Half the screen's height beside a chapter's video, the whole height otherwise.
    QSize sizeHint() const override;

    // One published position of the player (the view listens to the player's stream).
    void followPosition(Duration position);
    // A tap on word `pieceIndex` of the current sentence.
    void tapWord(int pieceIndex);

private:
    void rebuildItems();
    void renderItem(int index);
    QString englishHtml(int index) const;
    QString chineseHtml(int index) const;
    QStringList currentWords() const;
    void scrollToCurrent();
    void scrollToItem(int index);
    void onItemTapped(int index);

    SentenceList m_sentences;
    int m_coverType;
    int m_mediaType;
    std::function<void(Duration)> m_onSentenceTap;
    QPointer<TxVodPlayerGetController> m_player;
    int m_fontLevel = 0;
    bool m_autoPage = true;
    int m_currentIndex = -1;
    QString m_tappedWord;

    QVBoxLayout *m_rootLayout;
    QWidget *m_loading = nullptr;
    QScrollArea *m_scrollArea;
    QVBoxLayout *m_itemLayout;
    QList<LyricSentenceItem *> m_items;
    QVariantAnimation *m_scrollAnimation;
};

} // namespace media
