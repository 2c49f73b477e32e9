#pragma once

// The read tab: the article card, then in "泛读" the preview words and the paragraphs with
// their phrases, in "精读" the sentences with their analysis entry; a toolbar below switches
// translation, font size, font weight and page style. Any word of the titles and texts can be
// looked up.

#include "common/repository/model/SwBookReadDetail.h"
#include "page/article/article_read_tab/ArticleReadPreference.h"
#include "page/read/book/enums/ReadingEnums.h"
#include "page/article/article_read_tab/paragraph/WordTapRecognizer.h"

#include <QPointer>
#include <QStringList>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace article {

class ArticleReadTabController;
class ArticleTabPager;
class ExtensiveParagraphListWidget;
class ReadTabHandler;
class TapBox;
class TokenParagraphView;

// How many preview chips fit on the first line of a panel `width` wide; `chipWidth` measures
// one chip, `spacing` goes between chips.
int wordPreviewFirstLineCount(const QStringList &words, double width, double spacing,
                              const std::function<double(const QString &)> &chipWidth);

class ArticleReadPage : public QWidget {
    Q_OBJECT
public:
    ArticleReadPage(ArticleReadTabController *controller, ReadTabHandler *handler, QWidget *parent = nullptr);
    ~ArticleReadPage() override;

    ArticleTabPager *modePager() const { return m_modePager; }
    int lastModeIndex() const { return m_lastModeIndex; }
    QString currentWord() const { return m_currentWord; }
    bool isWordPreviewExpanded() const { return m_isWordPreviewExpanded; }
    std::size_t recognizerCount() const { return m_recognizers.size(); }
    ExtensiveParagraphListWidget *extensiveList() const { return m_extensive; }
    QList<TokenParagraphView *> intensiveParagraphs() const;
    TokenParagraphView *titleView() const { return m_title; }

    // The word look-up of a tapped token; one at a time.
    void handleWordTap(const QString &word);
    void rebuild();
    // Only what shows the highlighted word: the paragraphs in place, the sentences anew.
    void refreshHighlight();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the tab shows from the controller and the handler; the card needs only part of it.
    struct CardState {
        int detailGeneration = -1;
        PageStyleEnum pageStyle = PageStyleEnum::light;
        int collectStatus = 0;
        // The window the sizes were taken for: a turned window makes the card again.
        QSizeF window;
        bool operator==(const CardState &) const = default;
    };
    struct ShownState {
        CardState card;
        reader::FontSizeEnum fontSize = reader::FontSizeEnum::Default;
        reader::FontWeightEnum fontWeight = reader::FontWeightEnum::Bold;
        bool showTranslation = false;
        bool operator==(const ShownState &) const = default;
    };
    ShownState shownState() const;
    void onModeSettled(int index);
    QWidget *buildModeTabs();
    QWidget *buildArticleCard();
    QWidget *buildWordPreviewCard();
    QWidget *buildIntensive();
    QWidget *buildBottomToolbar();
    QWidget *buildToolbarMenu(QWidget *trigger, const QStringList &labels, int current,
                              std::function<void(int)> apply);
    void openSentenceAnalysis(const model::sw_book_read_detail::SenList &sentence);
    void fillMode(int mode);
    void configureExtensive();

    ArticleReadTabController *m_controller;
    ReadTabHandler *m_handler;
    WordTapRecognizerCache m_recognizers;
    int m_detailGeneration = -1;
    int m_lastModeIndex = 0;
    bool m_isWordPreviewExpanded = false;
    bool m_isWordTapHandling = false;
    QString m_currentWord;
    int m_previewWidth = 0;

    TapBox *m_panel;
    QVBoxLayout *m_panelColumn;
    QPointer<QWidget> m_modeTabs;
    ArticleTabPager *m_modePager;
    QScrollArea *m_modeScroll[2];
    QVBoxLayout *m_modeColumn[2];
    QList<QPointer<QWidget>> m_modeParts[2];
    QPointer<QWidget> m_cards[2];
    CardState m_cardShown[2];
    ShownState m_shown;
    ExtensiveParagraphListWidget *m_extensive;
    QPointer<TokenParagraphView> m_title;
    QPointer<QWidget> m_intensive;
    QPointer<QWidget> m_toolbar;
};

} // namespace article
