/*
 * Turns a PDF address into an opened local document and passes page moves between the view and the
 * viewer. loadData() asks createFileOfPdfUrl() for the file, which is the cached copy or a fresh
 * download, and openDocument() loads it and reports success. The view then hands over a jump
 * function through onPdfViewerReady(). nextPage() and previousPage() just call that jump; the page
 * number changes when the viewer answers through onPdfPageChanged().
 */
#include "PdfViewerController.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/http/AppHttpClient.h"
#include "common/utils/MediaDirectories.h"
#include "core/utils/Toast.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QSaveFile>
#include <QUrl>

namespace reader {

namespace {

const QByteArray kPdfMagic = QByteArrayLiteral("%PDF-");

bool isFetchable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// The exact cause goes to the log, while the failure itself carries the fixed text meant for the
// user.
core::Failure downloadFailure(const QString &why)
{
    qWarning().noquote() << "PDF download failed:" << why;
    return core::textFailure(kPdfLoadFailedText);
}

} // namespace

PdfViewerController::PdfViewerController(QString pdfUrl, QObject *parent)
    : core::BaseController(parent), m_pdfUrl(std::move(pdfUrl)), m_document(new QPdfDocument(this))
{
}

PdfViewerController::~PdfViewerController() = default;

QString PdfViewerController::cacheFolder() { return media::MediaDirectories::documents() + QStringLiteral("/pdf"); }

QString PdfViewerController::cacheFileFor(const QString &url)
{
    // The 40 hex digits fit in any file name, unlike the slashes and query of an address.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return cacheFolder() + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".pdf");
}

void PdfViewerController::onInit()
{
    core::BaseController::onInit();
    // A shown document silences the chapter.
    if (auto *player = media::TxVodPlayerGetController::to())
        player->pause();
}

void PdfViewerController::onClose()
{
    // Dropped first, so viewerReady() is false and page requests do nothing once the document is
    // closed.
    m_jump = nullptr;
    m_document->close();
    core::BaseController::onClose();
}

core::Future<void> PdfViewerController::loadData()
{
    m_jump = nullptr;
    // A missing file arrives here as an empty value, not as a failed future, and is turned into
    // the failure here.
    return createFileOfPdfUrl().then(this, [this](const std::optional<QString> &file) -> core::Future<void> {
        if (!file)
            return core::Future<void>::failed(core::textFailure(kPdfLoadFailedText));
        m_pdfFile = file;
        return openDocument(*file);
    });
}

core::Future<void> PdfViewerController::openDocument(const QString &path)
{
    m_document->close();
    if (m_document->load(path) != QPdfDocument::Error::None) {
        // A damaged copy would be shown again on every retry; the retry fetches it afresh.
        QFile::remove(path);
        m_pdfFile.reset();
        qWarning().noquote() << "PDF cache file rejected:" << path;
        return core::Future<void>::failed(core::textFailure(kPdfLoadFailedText));
    }
    // The document must be loaded before success is reported, since the view reads its page count
    // while building its content.
    showSuccess();
    return core::Future<void>::resolved();
}

core::Future<std::optional<QString>> PdfViewerController::createFileOfPdfUrl()
{
    using Result = std::optional<QString>;
    const QUrl url(m_pdfUrl);
    const QString path = cacheFileFor(m_pdfUrl);
    if (QFile::exists(path))
        return core::Future<Result>::resolved(path);
    // Resolves with an empty value, so callers have one kind of "no file" answer to test for.
    const auto failed = [](const QString &why) {
        downloadFailure(why);
        return core::Future<Result>::resolved(Result());
    };
    if (!isFetchable(url))
        return failed(QStringLiteral("not an http or https address"));
    if (!QDir().mkpath(cacheFolder()))
        return failed(QStringLiteral("no documents folder"));

    if (!m_client)
        m_client = net::AppHttpClient::createHttpClient(this);
    QNetworkReply *reply = m_client->get(QNetworkRequest(url));
    core::Promise<Result> promise;
    // The promise is copied into the handler, which resolves it later with the path or with an
    // empty value.
    connect(reply, &QNetworkReply::finished, this, [reply, promise, path]() {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError && (status < 200 || status > 299)) {
            downloadFailure(reply->errorString());
            promise.resolve(Result());
            return;
        }
        // The body is tested too, because a server can answer 200 with an HTML page; without this
        // test that page would be cached as the PDF.
        if (status < 200 || status > 299 || !body.startsWith(kPdfMagic)) {
            downloadFailure(QStringLiteral("HTTP %1, not a PDF").arg(status));
            promise.resolve(Result());
            return;
        }
        // The final name appears at commit(), so an interrupted write leaves no half file that
        // QFile::exists() would accept next time.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
            downloadFailure(file.errorString());
            promise.resolve(Result());
            return;
        }
        promise.resolve(Result(path));
    });
    return promise.future();
}

void PdfViewerController::onPdfViewerReady(int documentPageCount, std::optional<int> currentPage, PageJump jump)
{
    m_jump = std::move(jump);
    pageCount = documentPageCount;
    pageNumber = currentPage.value_or(1);
}

void PdfViewerController::onPdfPageChanged(std::optional<int> page)
{
    // An empty page keeps the last number.
    if (page)
        pageNumber = *page;
    if (viewerReady() && m_document->status() == QPdfDocument::Status::Ready)
        pageCount = m_document->pageCount();
}

void PdfViewerController::nextPage()
{
    // On page 3 of 3, or with a count of 0, nothing happens; on page 2 of 3 the jump gets 3.
    if (viewerReady() && pageNumber() < pageCount())
        m_jump(pageNumber() + 1);
}

void PdfViewerController::previousPage()
{
    if (viewerReady() && pageNumber() > 1)
        m_jump(pageNumber() - 1);
}

void PdfViewerController::shareToWeChat() { core::showToast(kWeChatMissingText); }

} // namespace reader
