#pragma once

// The controller of one PDF view: it makes the document available as a local file (fetched
// once into the documents folder, reused afterwards), opens it, keeps the page number and
// count the viewer reports, and moves pages on request. No widget header: the view hands it
// the viewer's page jump when the document is shown.

#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QPointer>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QPdfDocument;

namespace reader {

inline const QString kPdfLoadFailedText = QStringLiteral("PDF加载失败");
inline const QString kWeChatMissingText = QStringLiteral("请先安装微信客户端");

class PdfViewerController : public core::BaseController {
    Q_OBJECT
public:
    using PageJump = std::function<void(int pageNumber)>;

    explicit PdfViewerController(QString pdfUrl, QObject *parent = nullptr);
    ~PdfViewerController() override;

    // The local copy of `url`: a folder of its own in the documents folder, named by the
    // SHA-1 of the whole address (so two addresses never share a file) and ".pdf".
    static QString cacheFileFor(const QString &url);
    static QString cacheFolder();

    const QString &pdfUrl() const { return m_pdfUrl; }
    const std::optional<QString> &pdfFile() const { return m_pdfFile; }
    // The opened document, present in the success state.
    QPdfDocument *document() const { return m_document; }

    core::Observable<int> pageCount{0};
    core::Observable<int> pageNumber{0};
    // The link the share dialog shows.
    QString shareText;

    // The cached file or the downloaded one; no file on any failure (the error message is
    // then "PDF加载失败"). Only an http or https address is fetched; only a successful answer
    // whose body is a PDF is kept, written to a temporary file and renamed into place.
    core::Future<std::optional<QString>> createFileOfPdfUrl();

    // The viewer shows the document: its page count, its current page (1-based) and how to
    // move it to another page.
    void onPdfViewerReady(int documentPageCount, std::optional<int> currentPage, PageJump jump);
    void onPdfPageChanged(std::optional<int> page);
    bool viewerReady() const { return bool(m_jump); }
    void previousPage();
    void nextPage();

    // The share dialog's WeChat button; there is no WeChat client on the desktop.
    void shareToWeChat();

    void onInit() override;
    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> openDocument(const QString &path);

    QString m_pdfUrl;
    std::optional<QString> m_pdfFile;
    QPdfDocument *m_document = nullptr;
    QNetworkAccessManager *m_client = nullptr;
    PageJump m_jump;
};

} // namespace reader
