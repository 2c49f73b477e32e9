/*
 * Tests how the PDF viewer downloads, caches and shows a document, using a fake HTTP server and a
 * temporary cache folder. The controller tests open one through the registry, wait for its load
 * state, and then check the cached file, the page count or the number of requests. The view tests
 * go through the widget, which has a controller of its own, and check the page text and the
 * controller's lifetime. Loads finish in the event loop, so results are awaited with the retrying
 * macros. Server, folder and registry start anew for each test, so no cached copy or controller
 * carries over.
 */
#include "FakeHttpServer.h"

#include "common/utils/MediaDirectories.h"
#include "core/base/ControllerRegistry.h"
#include "page/read/book/pdf_viewer/PdfViewerController.h"
#include "page/read/book/pdf_viewer/PdfViewerView.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using core::LoadState;
using reader::PdfViewerController;
using reader::PdfViewerView;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;

namespace {

// Builds a real document with the given number of pages, so that tests can tell documents apart by
// page count.
QByteArray pdfOfPages(int pages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    {
        // The inner block ends the painter first and then the writer, which completes the file
        // before it is read below.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer starts on its first page, so a new one is asked for from the second on:
            // three pages need two calls.
            if (i > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(i + 1));
        }
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class PdfViewerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void downloadsOnceAndReusesTheCopy();
    void keepsOnlySuccessfulPdfAnswers_data();
    void keepsOnlySuccessfulPdfAnswers();
    void sameLastSegmentGivesTwoFiles();
    void refusesAddressesThatAreNotHttp();
    void removesACachedFileTheViewerRejects();
    void pageRowFollowsTheViewer();
    void viewsKeepTheirOwnControllers();

private:
    PdfViewerController *open(const QString &url, const QString &tag = QStringLiteral("t"));

    // Replaced in init(), which also deletes the folder of the test before, cached files included.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    // A two-page document, made in the first init() and shared by the later tests.
    QByteArray m_pdf;
};

void PdfViewerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Must be set before a controller is opened, so that downloads land in the temporary folder
    // and not in the user's own.
    media::MediaDirectories::overrideForTesting(m_dir->filePath(QStringLiteral("docs")),
                                                m_dir->filePath(QStringLiteral("cache")));
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->listen());
    if (m_pdf.isEmpty())
        m_pdf = pdfOfPages(2);
}

void PdfViewerTest::cleanup()
{
    // Controllers go before the server, so none is left loading from a server that is gone.
    core::ControllerRegistry::instance().reset();
    m_server.reset();
}

PdfViewerController *PdfViewerTest::open(const QString &url, const QString &tag)
{
    return core::ControllerRegistry::instance().put(new PdfViewerController(url), tag);
}

void PdfViewerTest::downloadsOnceAndReusesTheCopy()
{
    m_server->route(QStringLiteral("/files/a.pdf"), FakeReply::withStatus(200, m_pdf, "application/pdf"));
    const QString url = m_server->url(QStringLiteral("/files/a.pdf")).toString();

    auto *first = open(url, QStringLiteral("1"));
    QTRY_COMPARE(first->loadState(), LoadState::success);
    QCOMPARE(m_server->count(QStringLiteral("/files/a.pdf")), 1);
    QVERIFY(first->pdfFile());
    // The cache path follows from the address alone, which lets a later controller find the copy
    // without asking the server.
    QCOMPARE(*first->pdfFile(), PdfViewerController::cacheFileFor(url));
    QCOMPARE(first->document()->pageCount(), 2);

    // A second opening, as after a restart: the stored copy, no request.
    core::ControllerRegistry::instance().reset();
    // The server keeps running with the same address, so the count staying at 1 shows that the
    // document came from the file.
    auto *second = open(url, QStringLiteral("2"));
    QTRY_COMPARE(second->loadState(), LoadState::success);
    QCOMPARE(m_server->count(QStringLiteral("/files/a.pdf")), 1);
}

void PdfViewerTest::keepsOnlySuccessfulPdfAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found page") << 404 << QByteArray("<html>missing</html>");
    // Together with the html row under status 200, this shows that both the status and the content
    // must be right: a body that starts like a PDF does not make up for a 404.
    QTest::newRow("not found with a pdf body") << 404 << QByteArray("%PDF-1.4 broken");
    QTest::newRow("server error") << 500 << QByteArray();
    QTest::newRow("ok but html") << 200 << QByteArray("<html>login</html>");
    QTest::newRow("ok but empty") << 200 << QByteArray();
}

void PdfViewerTest::keepsOnlySuccessfulPdfAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server->route(QStringLiteral("/b.pdf"), FakeReply::withStatus(status, body));
    const QString url = m_server->url(QStringLiteral("/b.pdf")).toString();

    auto *controller = open(url);
    QTRY_COMPARE(controller->loadState(), LoadState::error);
    QCOMPARE(controller->errorMessage(), QStringLiteral("PDF加载失败"));
    // A bad answer kept here would be taken for the document at the next opening, and the server
    // would not be asked again.
    QVERIFY(!QFile::exists(PdfViewerController::cacheFileFor(url)));
    // Nothing half-written is left behind either.
    QCOMPARE(QDir(PdfViewerController::cacheFolder()).entryList(QDir::Files).size(), 0);

    // The retry asks again and keeps the document once the server has it.
    m_server->route(QStringLiteral("/b.pdf"), FakeReply::withStatus(200, m_pdf));
    QTRY_VERIFY(!controller->loadRunning());
    controller->safeLoadData();
    QTRY_COMPARE(controller->loadState(), LoadState::success);
    // One request from the failed load and one from the retry, so the controller did not ask again
    // by itself in between.
    QCOMPARE(m_server->count(QStringLiteral("/b.pdf")), 2);
}

// Both addresses end in book.pdf, so a cache name made from the last segment alone would let one
// document replace the other. The page counts 2 and 3 show that each controller opened its own.
void PdfViewerTest::sameLastSegmentGivesTwoFiles()
{
    m_server->route(QStringLiteral("/one/book.pdf"), FakeReply::withStatus(200, m_pdf));
    m_server->route(QStringLiteral("/two/book.pdf"), FakeReply::withStatus(200, pdfOfPages(3)));
    auto *one = open(m_server->url(QStringLiteral("/one/book.pdf")).toString(), QStringLiteral("1"));
    auto *two = open(m_server->url(QStringLiteral("/two/book.pdf")).toString(), QStringLiteral("2"));
    QTRY_COMPARE(one->loadState(), LoadState::success);
    QTRY_COMPARE(two->loadState(), LoadState::success);
    QVERIFY(*one->pdfFile() != *two->pdfFile());
    QCOMPARE(one->document()->pageCount(), 2);
    QCOMPARE(two->document()->pageCount(), 3);
}

void PdfViewerTest::refusesAddressesThatAreNotHttp()
{
    // The file exists and holds a valid document, so the refusal cannot come from a missing or
    // broken file.
    const QString local = m_dir->filePath(QStringLiteral("secret.pdf"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_pdf);
    file.close();
    // The first two addresses have the wrong scheme. The last has an accepted one but ends in a
    // slash, so it names no file.
    for (const QString &url : {QUrl::fromLocalFile(local).toString(), QStringLiteral("ftp://127.0.0.1/a.pdf"),
                               QStringLiteral("https://host/dir/")}) {
        // The address doubles as the tag, which gives each controller its own place in the
        // registry.
        auto *controller = open(url, url);
        QTRY_COMPARE(controller->loadState(), LoadState::error);
        QVERIFY(!controller->pdfFile());
    }
    QCOMPARE(m_server->requests().size(), 0);
}

void PdfViewerTest::removesACachedFileTheViewerRejects()
{
    const QString url = m_server->url(QStringLiteral("/c.pdf")).toString();
    // Opening a file for writing does not create missing folders, and no download has made this
    // one yet.
    QDir().mkpath(PdfViewerController::cacheFolder());
    QFile broken(PdfViewerController::cacheFileFor(url));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Starts like a PDF but has no usable content, so it is the viewer that has to turn it down
    // when it opens the cached copy.
    broken.write("%PDF-1.7 truncated");
    broken.close();

    auto *controller = open(url);
    QTRY_COMPARE(controller->loadState(), LoadState::error);
    QCOMPARE(controller->errorMessage(), QStringLiteral("PDF加载失败"));
    // Were the broken copy kept, each retry would open it again and fail; with it gone, the retry
    // below has to download.
    QVERIFY(!QFile::exists(broken.fileName()));

    m_server->route(QStringLiteral("/c.pdf"), FakeReply::withStatus(200, m_pdf));
    // The failed load ends its bookkeeping a step after the error shows; a retry before that
    // would be ignored as a second load.
    QTRY_VERIFY(!controller->loadRunning());
    controller->safeLoadData();
    QTRY_COMPARE(controller->loadState(), LoadState::success);
}

void PdfViewerTest::pageRowFollowsTheViewer()
{
    m_server->route(QStringLiteral("/d.pdf"), FakeReply::withStatus(200, m_pdf));
    PdfViewerView view(m_server->url(QStringLiteral("/d.pdf")).toString());
    view.resize(400, 700);
    view.show();
    auto *controller = view.controller();
    QVERIFY(controller);
    // Before the viewer is ready the arrows do nothing.
    QCOMPARE(controller->pageNumber(), 0);
    QCOMPARE(controller->pageCount(), 0);
    // With a page count of 0 there is no next page, so the number must stay at 0.
    controller->nextPage();
    QCOMPARE(controller->pageNumber(), 0);

    // Pages are shown counting from 1, and the text reaches this form once the document is ready.
    QTRY_COMPARE(view.pageText(), QStringLiteral("1/2"));
    view.tapPrevious(); // on the first page
    // The text should stay as it is, so there is no change to wait for; the pause gives a wrong
    // page move time to show before the check.
    QTest::qWait(20);
    QCOMPARE(view.pageText(), QStringLiteral("1/2"));
    view.tapNext();
    QTRY_COMPARE(view.pageText(), QStringLiteral("2/2"));
    view.tapNext(); // on the last page
    QTest::qWait(20);
    QCOMPARE(view.pageText(), QStringLiteral("2/2"));
    view.tapPrevious();
    QTRY_COMPARE(view.pageText(), QStringLiteral("1/2"));
}

void PdfViewerTest::viewsKeepTheirOwnControllers()
{
    m_server->route(QStringLiteral("/e.pdf"), FakeReply::withStatus(200, m_pdf));
    m_server->route(QStringLiteral("/f.pdf"), FakeReply::withStatus(200, pdfOfPages(3)));
    const QString e = m_server->url(QStringLiteral("/e.pdf")).toString();
    // Held by pointer so that this view can be destroyed at the end while the other one lives on.
    auto left = std::make_unique<PdfViewerView>(e);
    PdfViewerView right(e);
    QVERIFY(left->controller() != right.controller());
    QTRY_COMPARE(left->controller()->loadState(), LoadState::success);
    QTRY_COMPARE(right.controller()->loadState(), LoadState::success);
    // The controllers differ but the address is the same, so both end up with one cache path.
    QCOMPARE(*left->controller()->pdfFile(), *right.controller()->pdfFile());

    // The same URL keeps the controller; another replaces it.
    // Watched rather than compared by address: a replacement may be built where the old one was.
    const QPointer<PdfViewerController> kept = right.controller();
    right.setPdfUrl(e);
    QCOMPARE(right.controller(), kept.data());
    right.setPdfUrl(m_server->url(QStringLiteral("/f.pdf")).toString());
    // The watched pointer turns null when its controller is destroyed, so this shows that the old
    // one is really gone and not just set aside.
    QVERIFY(!kept && right.controller());
    QTRY_COMPARE(right.controller()->loadState(), LoadState::success);
    QCOMPARE(right.controller()->document()->pageCount(), 3);

    // The tag has to be read while the view still exists; afterwards it is used to check that
    // destroying the view also took its controller out of the registry.
    const QString tag = left->controllerTag();
    left.reset();
    QVERIFY(!core::ControllerRegistry::instance().isRegistered<PdfViewerController>(tag));
}

QTEST_MAIN(PdfViewerTest)
#include "tst_pdf_viewer.moc"
