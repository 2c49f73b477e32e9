#pragma once

// "积累": the article's key words, key phrases and (when it has any) key sentence patterns on
// inner pages chosen by a row of inner tabs. The tab loads nothing: it reads the article's
// extras held by the screen's controller.

#include "common/audio/DefaultVoiceUtils.h"
#include "core/async/Future.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;
class QVBoxLayout;

namespace core {
class HorizontalPager;
}

namespace article {

class ArticleReadTabController;
class AccumulationWordPage;
class TapBox;

inline const QString kNoPhrasesText = QStringLiteral("暂无重点短语");

class AccumulationTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 220;

    explicit AccumulationTabPage(ArticleReadTabController *controller, QWidget *parent = nullptr);
    ~AccumulationTabPage() override;

    QStringList tabLabels() const { return m_labels; }
    int currentTabIndex() const { return m_current; }
    int selectedPhraseIndex() const { return m_selectedPhrase; }
    int playingPhraseIndex() const { return m_playingPhrase; }
    AccumulationWordPage *wordPage() const { return m_wordPage; }
    QList<QWidget *> phraseCards() const { return m_phraseCards; }
    QList<QWidget *> sentenceCards() const { return m_sentenceCards; }
    QWidget *pageAt(int index) const;
    media::DefaultVoiceUtils &player() { return *m_player; }

    core::Future<void> handleTabChange(int index);
    void handlePhraseTap(int index);
    core::Future<void> pauseAudio();

private:
    void rebuildPhrases();
    QWidget *buildPhraseCard(int index);
    // Builds the cards of these phrases again in their places (their selection, playing state
    // or collect mark changed); the other cards stay.
    void replacePhraseCards(QList<int> indexes);
    void rebuildSentences();
    QWidget *buildSentenceCard(int index);
    void replaceSentenceCard(int index);
    void refreshTabs();
    // Slides the inner pages to `index`; resolves once they have settled.
    core::Future<void> slideToPage(int index);
    void stopPlayingMark();

    QPointer<ArticleReadTabController> m_controller;
    QStringList m_labels;
    QList<TapBox *> m_tabs;
    int m_current = 0;
    int m_selectedPhrase = 0;
    int m_playingPhrase = -1;
    media::DefaultVoiceUtils *m_player;
    QVariantAnimation *m_animation;
    core::HorizontalPager *m_pages = nullptr;
    AccumulationWordPage *m_wordPage = nullptr;
    QWidget *m_phrasePage = nullptr;
    QVBoxLayout *m_phraseColumn = nullptr;
    QWidget *m_sentencePage = nullptr;
    QVBoxLayout *m_sentenceColumn = nullptr;
    QList<QWidget *> m_phraseCards;
    QList<QWidget *> m_sentenceCards;
};

} // namespace article
