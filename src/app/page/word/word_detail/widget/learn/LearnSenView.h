#pragma once

// The example sentences of the learn step, one page each: the English sentence with the
// studied word coloured and every word open to a look-up, its Chinese translation, and three
// buttons: play, play slowly, and read it aloud for a score (the page opens the sheet).

#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace core {
class HorizontalPager;
}

namespace interaction {
class PlayingAnimation;
}

namespace wordstudy {

class PageDots;

struct SentenceSegment {
    QString words;
    QColor colour;
    bool highlighted = false;
};

class LearnSenView : public QWidget {
    Q_OBJECT
public:
    explicit LearnSenView(QWidget *parent = nullptr);

    // The segments of `sentence` as shown for the studied word `bean`.
    static QList<SentenceSegment> segmentsOf(const WordDetailBean &bean,
                                             const model::word_detail_bean::BookWordsSentencesDataList &sentence,
                                             const QString &highlightWord);

    void setBean(const WordDetailBean &bean);
    int pageCount() const;
    int currentPage() const;
    void showPage(int page);
    QString highlightWord() const { return m_highlightWord; }
    bool isNormalPlaying() const;
    bool isSlowPlaying() const;

    void tapSegment(int page, int index);
    void tapNormal();
    void tapSlow();
    void tapEvaluate();

private:
    void rebuildPages();
    QWidget *buildPage(int index);
    const model::word_detail_bean::BookWordsSentencesDataList *currentSentence() const;

    std::optional<WordDetailBean> m_bean;
    qint64 m_nowId = -1;
    int m_playingSenGif = 0;
    QString m_highlightWord;
    core::HorizontalPager *m_pager;
    PageDots *m_dots;
    QList<QWidget *> m_pages;
    interaction::PlayingAnimation *m_normalGif;
    interaction::PlayingAnimation *m_slowGif;
};

} // namespace wordstudy
