#pragma once

// The page of one chapter of a graded book: a header with the back arrow, the tabs ("阅读"
// always, "PDF" and "单词" when the current chapter offers them) and the settings icon over
// the chosen tab's view. The read view keeps playing and its state while another tab shows.

#include "common/repository/model/BookDetailData.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QStackedLayout;

namespace reader {

class BookContentController;
class BookReadPage;
class BookWordStudyPage;
class PdfViewerView;
enum class ContentTab;

class BookContentPage : public QWidget {
    Q_OBJECT
public:
    using BookDetailData = model::book_detail_data::BookDetailData;

    BookContentPage(std::optional<qint64> bookId, std::optional<qint64> catalogueId,
                    std::optional<BookDetailData> bookDetail = std::nullopt, QWidget *parent = nullptr);
    ~BookContentPage() override;

    std::optional<qint64> bookId() const { return m_bookId; }
    std::optional<qint64> catalogueId() const { return m_catalogueId; }
    BookContentController *controller() const { return m_controller; }
    BookReadPage *readPage() const;
    PdfViewerView *pdfView() const;
    BookWordStudyPage *wordPage() const;

    // For tests: the tab labels, the chosen tab, a tap on a tab and on the settings icon.
    QStringList tabLabels() const;
    QString currentTabLabel() const;
    void tapTab(int index);
    void tapSettings();

private:
    void refresh();
    void rebuildHeader();
    void showCurrentTab();

    std::optional<qint64> m_bookId;
    std::optional<qint64> m_catalogueId;
    BookContentController *m_controller;
    QWidget *m_header;
    QHBoxLayout *m_tabRow = nullptr;
    QStackedLayout *m_body;
    QWidget *m_loading;
    QPointer<BookReadPage> m_readPage;
    QPointer<PdfViewerView> m_pdfView;
    QPointer<BookWordStudyPage> m_wordPage;
    bool m_isActive = false;
    bool m_settingsOpen = false;
    int m_shownTab = -1;
};

} // namespace reader
