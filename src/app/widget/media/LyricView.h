#pragma once

// The chapter's sentences as a list that follows the shared chapter player: the sentence being
// played is highlighted in blue and its words can be tapped to look them up; tapping another
// sentence jumps there; covered texts stand as coloured bars of their own length.
//
// A chapter may hold thousands of sentences, so only the rows near the viewport exist as
// widgets (LyricRowList); the others keep an estimated height until they are first built.

#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

class QAbstractScrollArea;
class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace media {

class LyricRowList;
class TxVodPlayerGetController;

// One sentence of the list: its English line and, below it, its Chinese line.
class LyricSentenceItem : public QWidget {
    Q_OBJECT
public:
    LyricSentenceItem(int index, QWidget *parent = nullptr);
    int index() const { return m_index; }
    QLabel *englishLabel() const { return m_english; }
    QLabel *chineseLabel() const { return m_chinese; }
    void setFonts(const QFont &english, const QFont &chinese);
    void setTexts(const QString &english, const QString &chinese);
    int heightForWidth(int width) const override;

signals:
    void tapped(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QMargins padding();
    std::pair<int, int> lineHeights(int width) const;
    void placeLines();

    int m_index;
    QLabel *m_english;
    QLabel *m_chinese;
    mutable int m_linesWidth = -1;
    mutable std::pair<int, int> m_lineHeights;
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
    int itemCount() const { return int(m_sentences.size()); }
    // The row of sentence `index` while it is built (near the viewport), else nullptr.
    LyricSentenceItem *item(int index) const;
    // Where the row of sentence `index` starts in the scrolled content, in pixels.
    int itemTop(int index) const;
    // How many rows exist as widgets now.
    int builtItemCount() const;
    // Items at least partly on screen, in order.
    QList<int> visibleItems() const;
    QAbstractScrollArea *scrollArea() const;
    // Half the screen's height beside a chapter's video, the whole height otherwise.
    QSize sizeHint() const override;

    // One published position of the player (the view listens to the player's stream).
    void followPosition(Duration position);
    // A tap on word `pieceIndex` of the current sentence.
    void tapWord(int pieceIndex);

private:
    void resetRows();
    QWidget *buildItem(int index);
    int estimateItemHeight(int index, int width) const;
    void updateFonts();
    void renderItem(int index);
    void render(LyricSentenceItem *item) const;
    void renderBuiltItems();
    QString englishHtml(int index) const;
    QString chineseHtml(int index) const;
    QStringList currentWords() const;
    void scrollToCurrent();
    void scrollToItem(int index);
    void onItemTapped(int index);

    SentenceList m_sentences;
    QList<qint64> m_starts;
    int m_coverType;
    int m_mediaType;
    std::function<void(Duration)> m_onSentenceTap;
    QPointer<TxVodPlayerGetController> m_player;
    int m_fontLevel = 0;
    bool m_autoPage = true;
    int m_currentIndex = -1;
    QString m_tappedWord;

    // The fonts of the current level and what an estimate of a row's height needs of them.
    QFont m_englishFont;
    QFont m_chineseFont;
    double m_englishCharWidth = 0;
    double m_chineseCharWidth = 0;
    int m_englishLineHeight = 0;
    int m_chineseLineHeight = 0;

    QVBoxLayout *m_rootLayout;
    QWidget *m_loading = nullptr;
    LyricRowList *m_rows;
    // The scroll runs from where it started to the target row's place, read again at every
    // step: rows built on the way may turn out taller or shorter than estimated.
    QVariantAnimation *m_scrollAnimation;
    int m_scrollStart = 0;
    int m_scrollTarget = -1;
};

} // namespace media
