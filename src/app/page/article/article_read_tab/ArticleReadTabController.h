#pragma once

// The article screen's controller: the article's content and extras (loaded once for all five
// tabs), the current tab, the read tab's page style, the five tab handlers and the registry
// through which every view that plays audio is paused before another tab, mode or sheet takes
// over.

#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "core/base/BaseController.h"
#include "page/article/article_read_tab/ArticleReadPreference.h"
#include "page/article/article_read_tab/ArticleTabHandlers.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace article {

inline const QString kPastExamParam = QStringLiteral("past_exam");
inline constexpr int kArticleTabCount = 5;

struct ArticleRouteArguments {
    qint64 bookId = 0;
    std::optional<QString> extraParam;
    std::optional<int> routeTabIndex;

    // "bookId" must be an integer; the other two are kept only when of their type.
    static std::optional<ArticleRouteArguments> fromVariant(const QVariant &arguments);
    QVariantMap toVariant() const;
};

class ArticleReadTabController : public core::BaseController {
    Q_OBJECT
public:
    using PauseHandler = std::function<core::Future<void>()>;

    ArticleReadTabController(qint64 bookId, std::optional<QString> extraParam, std::optional<int> routeTabIndex,
                             QObject *parent = nullptr);
    ~ArticleReadTabController() override;

    static ArticleReadTabController *fromArguments(const QVariant &arguments);

    qint64 bookId() const { return m_bookId; }
    const std::optional<QString> &extraParam() const { return m_extraParam; }
    std::optional<int> routeTabIndex() const { return m_routeTabIndex; }
    bool isPastExam() const { return m_extraParam == kPastExamParam; }
    // The tab the screen opens on: routeTabIndex when it names a tab, else the read tab.
    int startTabIndex() const;

    const std::optional<model::sw_book_read_detail::SwBookReadDetail> &readDetail() const { return m_readDetail; }
    model::sw_book_read_detail::SwBookReadDetail *mutableReadDetail() { return m_readDetail ? &*m_readDetail : nullptr; }
    const std::optional<model::sw_book_read_other_detail::SwBookReadOtherDetail> &readOtherDetail() const
    {
        return m_readOtherDetail;
    }
    // The extras as the accumulation lists change them in place (notebook and collect marks).
    model::sw_book_read_other_detail::SwBookReadOtherDetail *mutableReadOtherDetail()
    {
        return m_readOtherDetail ? &*m_readOtherDetail : nullptr;
    }

    // Changes each time a load stores a new article content.
    int detailGeneration() const { return m_detailGeneration; }

    int currentIndex() const { return m_currentIndex; }
    void setTabIndex(int index);

    const std::vector<std::unique_ptr<AbstractArticleReadTabHandler>> &tabHandlers() const { return m_tabHandlers; }
    ReadTabHandler *readTabHandler() const;
    ListenTabHandler *listenTabHandler() const;
    PracticeTabHandler *practiceTabHandler() const;
    PDFTabHandler *pdfTabHandler() const;

    PageStyleEnum pageStyle() const { return m_pageStyle; }
    void updatePageStyle(PageStyleEnum style);
    core::Future<void> saveReadPreference();
    // Settles when the stored reading preference has been read (for tests).
    core::Future<void> preferenceLoaded() const { return m_preferenceLoaded.future(); }

    // One pause handler per owner, in registration order; registering again replaces the
    // handler in place. The owner is held weakly: a gone owner's handler is skipped.
    void registerAudioPauseHandler(QObject *owner, PauseHandler handler);
    void unregisterAudioPauseHandler(QObject *owner);
    int audioPauseHandlerCount() const;
    // Runs the handlers registered now, one after another; a failing one is skipped.
    core::Future<void> pauseAllTabAudios();

    void onInit() override;
    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    struct PauseEntry {
        const QObject *key = nullptr;
        QPointer<QObject> owner;
        PauseHandler handler;
    };

    void loadReadPreference();
    static void runPauseHandlers(std::shared_ptr<std::vector<PauseEntry>> entries, std::size_t index,
                                 core::Promise<void> done, QPointer<QObject> context);

    qint64 m_bookId;
    std::optional<QString> m_extraParam;
    std::optional<int> m_routeTabIndex;
    std::optional<model::sw_book_read_detail::SwBookReadDetail> m_readDetail;
    std::optional<model::sw_book_read_other_detail::SwBookReadOtherDetail> m_readOtherDetail;
    int m_currentIndex = 0;
    int m_detailGeneration = 0;
    PageStyleEnum m_pageStyle = PageStyleEnum::light;
    std::vector<std::unique_ptr<AbstractArticleReadTabHandler>> m_tabHandlers;
    std::vector<PauseEntry> m_pauseHandlers;
    core::Promise<void> m_preferenceLoaded;
};

} // namespace article
