#pragma once

// The practice tab: the article's questions one at a time, one answer each, with a sound and
// the answer panel after it; the article beside the questions in the landscape layout, in a
// sheet ("查看原文") in the portrait layout; "完成答题" opens the result page once every
// question is answered.

#include "page/article/article_read_tab/paragraph/WordTapRecognizer.h"
#include "page/article/article_read_tab/practice/PracticeResults.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace media {
class DefaultVoiceUtils;
}

namespace article {

class ArticleReadTabController;
class ArticleTabPager;
class ExtensiveParagraphListWidget;
class PracticeTabHandler;
class TapBox;

inline const QString kNoExerciseText = QStringLiteral("暂无练习内容");
inline const QString kCorrectSound = QStringLiteral("assets/mp3/acoustics/ding.mp3");
inline const QString kWrongSound = QStringLiteral("assets/mp3/acoustics/failure-1.mp3");

// "还有2道题没作完，请继续作答"
QString unfinishedQuestionsText(int remaining);

class PracticeTabPage : public QWidget {
    Q_OBJECT
public:
    PracticeTabPage(ArticleReadTabController *controller, PracticeTabHandler *handler, QWidget *parent = nullptr);
    ~PracticeTabPage() override;

    int currentIndex() const { return m_currentIndex; }
    const ChosenOptions &selectedOptions() const { return m_selectedOptionMap; }
    const QSet<int> &revealedIndexes() const { return m_revealedIndexes; }
    const QSet<int> &answeredIndexes() const { return m_answeredIndexes; }
    ArticleTabPager *pager() const { return m_pager; }
    media::DefaultVoiceUtils *voice() const { return m_voiceUtils; }
    QString highlightWord() const { return m_highlightWord; }
    ExtensiveParagraphListWidget *articlePane() const { return m_articleList; }

    void handleOptionTap(int questionIndex, const model::sw_book_read_other_detail::Opts &option);
    void toggleAnalysis();
    void changeQuestion(int index);
    // The main button: next question, or finishing on the last one.
    void onMainButton();
    void showOriginalTextSheet();
    void handleWordTap(const QString &word);
    void rebuild();
    // One rebuild at the next turn of the event loop, however often it is asked for.
    void scheduleRebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a question page shows besides its fixed text.
    struct QuestionState {
        bool revealed = false;
        std::optional<QString> chosen;
        int errors = 0;
        int corrects = 0;
        bool operator==(const QuestionState &) const = default;
    };
    struct QuestionPage {
        QPointer<QScrollArea> scroll;
        QPointer<QWidget> progress;
        QPointer<QWidget> body; // the options and, once revealed, the answer
        QuestionState shown;
    };
    // What the pager is built for: other questions or another layout build it anew.
    struct Structure {
        int detailGeneration = -1;
        int count = 0;
        bool landscape = false;
        bool operator==(const Structure &) const = default;
    };

    Exercises exercises() const;
    Structure structure() const;
    QuestionState questionState(int index) const;
    QWidget *buildQuestionBody(int index, const model::sw_book_read_other_detail::ExercisesList &exercise);
    void refreshInPlace();
    void replaceInColumn(QPointer<QWidget> &part, QWidget *replacement);
    void keepAnswerInView(const QuestionPage &page);
    QWidget *buildQuestionPage(int index, const Exercises &exercises);
    QWidget *buildProgressSection(int number, int count);
    QWidget *buildOptions(int index, const model::sw_book_read_other_detail::ExercisesList &exercise);
    QWidget *buildAnswerSection(int index, const model::sw_book_read_other_detail::ExercisesList &exercise);
    QWidget *buildBottomActionBar(int count);
    void configureArticlePane();
    void restorePageIndexAfterOrientationChange();

    ArticleReadTabController *m_controller;
    PracticeTabHandler *m_handler;
    int m_currentIndex = 0;
    ChosenOptions m_selectedOptionMap;
    QSet<int> m_revealedIndexes;
    QSet<int> m_answeredIndexes;
    WordTapRecognizerCache m_wordTapRecognizers;
    QString m_highlightWord;
    bool m_isWordTapHandling = false;
    std::optional<bool> m_lastIsLandscape;
    bool m_rebuildPending = false;
    media::DefaultVoiceUtils *m_voiceUtils;

    TapBox *m_panel;
    QHBoxLayout *m_row;
    QScrollArea *m_articleScroll;
    ExtensiveParagraphListWidget *m_articleList;
    QPointer<QWidget> m_exercise;
    QPointer<ArticleTabPager> m_pager;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_actionBar;
    std::vector<QuestionPage> m_questionPages;
    Structure m_builtFor;
};

} // namespace article
