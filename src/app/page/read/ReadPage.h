#pragma once

// The reading home, the first main tab "阅读" (also the route "/readPage"): a header with the
// logo, the now-playing icon and the search box; under it, once the home data has arrived, one
// scrolling list of the banner carousel, the kind grid, the learner's textbook card and the
// server's blocks of books and chapters. Without home data it offers "重试". After its first
// frame it runs the start-up duties of ReadHomeController (version check, user refresh).

#include "common/repository/model/HomeDataInfo.h"
#include "page/read/read_home/ReadCarousel.h"
#include "widget/StatePages.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace textbook {
class TextbookReadingEntryController;
class TextbookReadingEntryWidget;
} // namespace textbook

namespace browse {

class ReadHomeController;

inline const QString kTextbookSectionTitle = QStringLiteral("课内阅读");
inline const QString kAllCategoriesText = QStringLiteral("全部分类");

class ReadPage : public QWidget {
    Q_OBJECT
public:
    explicit ReadPage(QWidget *parent = nullptr);

    ReadHomeController *controller() const { return m_controller; }
    textbook::TextbookReadingEntryController *textbookController() const;
    // The first textbook card shown, and the "课内阅读" title above it in the landscape layout
    // (nullptr when none is shown).
    textbook::TextbookReadingEntryWidget *textbookCard() const;
    QLabel *sectionTitle() const;
    ReadCarousel *carousel() const { return m_carousel; }
    QWidget *searchBox() const { return m_search; }
    // The body shown: the spinner, the content or the no-network page.
    QWidget *currentBody() const;
    QScrollArea *content() const { return m_scroll; }
    // "重试" of the no-network page (tests).
    void retry();

private:
    QWidget *buildHeader();
    void schedulePostFrameStartup();
    void showPhase();
    void rebuildContent();
    void addTop(QVBoxLayout *column);
    QWidget *buildKindGrid();
    void addBlocks(QVBoxLayout *column);
    QWidget *buildHotArticleRow(const model::home_data_info::HomeKindList &block);
    QWidget *buildStrip(const model::home_data_info::HomeKindList &block);
    textbook::TextbookReadingEntryWidget *buildTextbookCard();

    ReadHomeController *m_controller;
    QWidget *m_search = nullptr;
    QStackedWidget *m_body;
    QWidget *m_spinner;
    QScrollArea *m_scroll;
    QPointer<core::EmptyPage> m_noNetwork;
    QPointer<ReadCarousel> m_carousel;
    double m_margin;
    bool m_builtLandscape = false;
    bool m_builtWithCard = false;
    bool m_contentBuilt = false;
};

} // namespace browse
