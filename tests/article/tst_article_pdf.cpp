// The PDF tab: the option rules, the export request per kind of article, the notice without a
// choice, empty and failed answers, the preview button's guard, the share dialog's copy and
// WeChat paths, and screenshots.

#include "ArticleTestSupport.h"
#include "ShotStill.h"

#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/pdf/PDFTabPage.h"
#include "page/article/article_read_tab/pdf/PreviewPdfPage.h"
#include "page/read/book/pdf_viewer/PdfViewerController.h"
#include "page/article/article_read_tab/pdf/ShareFileDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QBuffer>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>

using namespace article;
using namespace articletest;

namespace {

// Checks the PDF tab from its option flags to the pages it opens. A press on export or preview
// turns the handler's flags into one request, and the answer's address leads to the share dialog
// or to the preview page. Two guards on the handler, exportLoading and previewLoading, hold back
// repeated presses while a request runs, so the tests wait for them to come down before pressing
// again. Fake replies can be held back, which lets a test look at the state in between. Request
// counts and navigator depth show whether a press really did something.
const QString kSwPdfPath = QStringLiteral("/exportPdf/swBookPdfUrl");
const QString kExamPdfPath = QStringLiteral("/exportPdf/realExamPdfUrl");
// The address has an escaped space and a query, so decoding or encoding it again on its way to the
// dialog or the clipboard would show as a difference.
const QString kPdfUrl = QStringLiteral("https://files.example.test/pdf/canal%20story.pdf?v=2");

// A real two-page PDF, as the server's export would be.
QByteArray twoPagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("The Canal, page 1"));
    writer.newPage();
    painter.drawText(QPointF(100, 100), QStringLiteral("The Canal, page 2"));
    // The PDF is completed when painting ends; bytes taken before this would lack the end of the
    // file.
    painter.end();
    return buffer.data();
}

} // namespace

// Apart from optionRules, which needs only a controller, each test builds its own ArticleEnv, so
// request counts and notices start from nothing. Qt Test runs a function once for each row of the
// `_data` function of the same name.
class ArticlePdfTest : public QObject {
    Q_OBJECT
private slots:
    void optionRules();
    void exportBody_data();
    void exportBody();
    void nothingChosenSendsNothing();
    void emptyOrFailedAnswerOpensNothing_data();
    void emptyOrFailedAnswerOpensNothing();
    void previewShowsThePdfWithItsOwnController();
    void previewShowsAMovingSpinnerWhileItRuns();
    void exportPressedTwiceOpensOneShareDialog();
    void shareDialogCopiesTheExactUrl();
    void shareToWeChatTakesTheNotInstalledPath();
    void aWindowTurnedInStepsTakesItsLastSizes_data();
    void aWindowTurnedInStepsTakesItsLastSizes();
    void screenshots_data();
    void screenshots();
};

// Works on the handler alone, with no window or server, so the rules are checked apart from the
// buttons that call them.
void ArticlePdfTest::optionRules()
{
    ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    PDFTabHandler *pdf = controller.pdfTabHandler();
    QVERIFY(pdf->includeOriginal);
    QVERIFY(!pdf->includeCnTranslation && !pdf->includeExercises && !pdf->includeHandout && !pdf->includeExercisesAnswer);
    pdf->toggleCnTranslation();
    pdf->toggleExercises();
    pdf->toggleExercisesAnswer();
    QVERIFY(pdf->includeCnTranslation && pdf->includeExercises && pdf->includeExercisesAnswer);
    // Unticking the original unticks its three sub-options, which then stay off.
    pdf->toggleOriginal();
    QVERIFY(!pdf->includeOriginal && !pdf->includeCnTranslation && !pdf->includeExercises && !pdf->includeExercisesAnswer);
    pdf->toggleCnTranslation();
    pdf->toggleExercises();
    pdf->toggleExercisesAnswer();
    QVERIFY(!pdf->includeCnTranslation && !pdf->includeExercises && !pdf->includeExercisesAnswer);
    // With the original off and the handout not ticked there is nothing to export. The handout is
    // no sub-option of the original, so it can be ticked now and is enough by itself.
    QVERIFY(!pdf->hasExportContent());
    pdf->toggleHandout();
    QVERIFY(pdf->hasExportContent());
    // Ticking the original again leaves the handout as it was.
    pdf->toggleOriginal();
    QVERIFY(pdf->includeHandout);
}

// In the bodies 1 means included and 2 left out. In "handout only" the original is switched off
// and the handout on, so includeOriginal goes from 1 to 2 and includeHandout from 2 to 1, while
// the others stay 2.
void ArticlePdfTest::exportBody_data()
{
    QTest::addColumn<QVariant>("extraParam");
    QTest::addColumn<bool>("handoutOnly");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("initial choices") << QVariant() << false << kSwPdfPath
                                     << R"({"includeCnTranslation":2,"includeExercises":2,"includeHandout":2,"includeOriginal":1,"swBookId":42,"includeExercisesAnswer":2})";
    QTest::newRow("handout only") << QVariant() << true << kSwPdfPath
                                  << R"({"includeCnTranslation":2,"includeExercises":2,"includeHandout":1,"includeOriginal":2,"swBookId":42,"includeExercisesAnswer":2})";
    // A past exam differs in two places: the path, and the id, which goes out as realExamId
    // instead of swBookId.
    QTest::newRow("past exam") << QVariant(QStringLiteral("past_exam")) << false << kExamPdfPath
                               << R"({"includeCnTranslation":2,"includeExercises":2,"includeHandout":2,"includeOriginal":1,"realExamId":42,"includeExercisesAnswer":2})";
}

void ArticlePdfTest::exportBody()
{
    QFETCH(QVariant, extraParam);
    QFETCH(bool, handoutOnly);
    QFETCH(QString, path);
    QFETCH(QString, body);
    ArticleEnv env;
    // Both exports are answered, so a request sent to the wrong one shows as a count of 0 on the
    // expected path and not as a dialog that never opens.
    env.server.route(kSwPdfPath, FakeReply::envelope(Json{{"pdfUrl", kPdfUrl.toStdString()}}));
    env.server.route(kExamPdfPath, FakeReply::envelope(Json{{"pdfUrl", kPdfUrl.toStdString()}}));
    QVariantMap arguments{{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}};
    // For an ordinary article the key is left out of the arguments altogether, not passed with an
    // invalid value.
    if (extraParam.isValid())
        arguments.insert(QStringLiteral("extraParam"), extraParam);
    auto *view = env.open(arguments);
    QVERIFY(view);
    PDFTabHandler *pdf = view->controller()->pdfTabHandler();
    if (handoutOnly) {
        pdf->toggleOriginal();
        pdf->toggleHandout();
    }
    auto *page = view->findChild<PDFTabPage *>();
    QVERIFY(page);
    // Export: the share dialog with the address.
    page->onExport();
    QTRY_VERIFY(env.window->findChild<QWidget *>(QStringLiteral("shareFileDialog")));
    // The export has ended once its dialog is shown; the guard comes down a step later.
    QTRY_VERIFY(!pdf->exportLoading);
    QCOMPARE(env.server.count(path), 1);
    // The body is compared as text, so the order of the keys counts as well as their values: the
    // id stands before includeExercisesAnswer.
    QCOMPARE(QString::fromStdString(env.server.last(path).json().dump()), body);
    QCOMPARE(env.window->findChild<QLineEdit *>(QStringLiteral("shareUrl"))->text(), kPdfUrl);
    QCOMPARE(pdf->pdfUrl, kPdfUrl);
    // Every press asks again.
    env.navigator->pop();
    // pdfUrl is already filled by the first export, yet the second press must send a request of
    // its own and not reuse it.
    page->onExport();
    QTRY_COMPARE(env.server.count(path), 2);
}

void ArticlePdfTest::nothingChosenSendsNothing()
{
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}});
    QVERIFY(view);
    PDFTabHandler *pdf = view->controller()->pdfTabHandler();
    pdf->toggleOriginal();
    // The flag is set directly because toggleExercisesAnswer() has no effect while the original is
    // off.
    pdf->includeExercisesAnswer = true; // the answers alone make no document
    auto *page = view->findChild<PDFTabPage *>();
    page->onExport();
    page->onPreview();
    // The pause gives a wrongly sent request time to reach the server before the count is read.
    QTest::qWait(50);
    // One notice for each of the two buttons.
    QCOMPARE(env.toasts.count(kChooseExportContentText), 2);
    QCOMPARE(env.server.count(kSwPdfPath), 0);
    // A refused preview must not leave its guard up, or later presses would be ignored.
    QTRY_VERIFY(!pdf->previewLoading);
}

// Three ways to get no address: an empty one, a reply without the key, and a refusal with code 500
// and null data. All must end alike, with no page opened.
void ArticlePdfTest::emptyOrFailedAnswerOpensNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty address") << 200 << QByteArray(R"({"pdfUrl":""})");
    QTest::newRow("no address") << 200 << QByteArray(R"({"other":1})");
    QTest::newRow("server refuses") << 500 << QByteArray("null");
}

void ArticlePdfTest::emptyOrFailedAnswerOpensNothing()
{
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    ArticleEnv env;
    env.server.route(kSwPdfPath, FakeReply::envelope(Json::parse(data.toStdString()), code, std::nullopt, QStringLiteral("生成失败")));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}});
    QVERIFY(view);
    PDFTabHandler *pdf = view->controller()->pdfTabHandler();
    auto *page = view->findChild<PDFTabPage *>();
    // Taken before any press, so a preview or dialog opened by mistake would show as a greater
    // depth.
    const int depth = env.navigator->depth();
    page->onPreview();
    // Checked with no wait in between: the guard goes up inside onPreview() itself, which is why
    // the second call below already finds it raised.
    QVERIFY(pdf->previewLoading);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("previewSpinner")));
    page->onPreview(); // ignored while the request runs
    QTRY_VERIFY(!pdf->previewLoading);
    // Two preview presses, one request. The export that follows has a guard of its own and brings
    // the count to 2.
    QCOMPARE(env.server.count(kSwPdfPath), 1);
    page->onExport();
    QTRY_COMPARE(env.server.count(kSwPdfPath), 2);
    QTest::qWait(50);
    QCOMPARE(env.navigator->depth(), depth);
    // A failed or empty answer must leave no address behind on the handler.
    QVERIFY(pdf->pdfUrl.isEmpty());
}

void ArticlePdfTest::previewShowsThePdfWithItsOwnController()
{
    ArticleEnv env;
    Json detail = articleDetail();
    // With no word count in the detail, the preview has to show "0词", as checked further down.
    detail.erase("wordNum");
    env.server.route(kDetailPath, FakeReply::envelope(detail));
    // The time in milliseconds makes the address new on each run, so a copy fetched by an earlier
    // run cannot answer for this one.
    const QString fileUrl = env.server.url(QStringLiteral("/files/story-%1.pdf").arg(QDateTime::currentMSecsSinceEpoch())).toString();
    env.server.route(kSwPdfPath, FakeReply::envelope(Json{{"pdfUrl", fileUrl.toStdString()}}));
    FakeReply pdf = FakeReply::withStatus(200, twoPagePdf(), "application/pdf");
    env.server.route(QUrl(fileUrl).path(), pdf);
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}});
    QVERIFY(view);
    auto *page = view->findChild<PDFTabPage *>();
    // Looks at the top route afresh on each call and gives null while another page is there, so it
    // also serves as the condition of a wait.
    const auto topPreview = [&env]() { return qobject_cast<PreviewPdfPage *>(env.navigator->topRoute()->widget()); };
    page->onPreview();
    QTRY_VERIFY(topPreview());
    PreviewPdfPage *first = topPreview();
    QTRY_VERIFY(first->pdfView());
    QCOMPARE(first->controller()->document()->pageCount(), 2);
    // The controller reports a page count of its own, which has to agree with the document's.
    QCOMPARE(first->controller()->pageCount(), 2);
    QVERIFY(visibleTexts(first).contains(QStringLiteral("0词")));
    QTest::qWait(50);
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_pdf_preview_landscape")).isEmpty());
    // Round the pages shows what lies behind the viewer, as with the viewer made invisible, not
    // the viewer's own grey.
    QPdfView *viewer = first->pdfView();
    // Two pixels inside the viewport's corner lies outside the drawn page. The point is mapped to
    // the window because the whole window is grabbed, which includes what is painted behind the
    // viewer.
    const QPoint margin = viewer->viewport()->mapTo(env.window.get(), QPoint(2, 2));
    const QColor shown = env.window->grab().toImage().pixelColor(margin);
    auto *invisible = new QGraphicsOpacityEffect(viewer);
    invisible->setOpacity(0.0);
    // The viewer owns the effect from here on, and setting nullptr afterwards deletes it, so
    // `invisible` must not be used past that point.
    viewer->setGraphicsEffect(invisible);
    const QColor behind = env.window->grab().toImage().pixelColor(margin);
    viewer->setGraphicsEffect(nullptr);
    QCOMPARE(shown, behind);
    // "导出PDF" opens the share dialog with the address.
    first->tapExport();
    QTRY_VERIFY(env.window->findChild<QLineEdit *>(QStringLiteral("shareUrl")));
    QCOMPARE(env.window->findChild<QLineEdit *>(QStringLiteral("shareUrl"))->text(), fileUrl);
    env.navigator->pop();

    // A second preview has its own controller; the file is fetched once.
    const QString firstTag = first->controllerTag();
    // onPreview() ignores a press while this guard is up, so it is lowered by hand to let the
    // second preview start.
    view->controller()->pdfTabHandler()->previewLoading = false;
    core::RouteUtils::pop(first);
    // Leaving the page has to unregister its controller; the second preview is opened only after
    // that.
    QTRY_VERIFY(!core::ControllerRegistry::instance().isRegistered<reader::PdfViewerController>(firstTag));
    page->onPreview();
    QTRY_VERIFY(topPreview());
    PreviewPdfPage *second = topPreview();
    QVERIFY(second->controllerTag() != firstTag);
    QTRY_VERIFY(second->pdfView());
    // Still 1 after two previews: the second one shows the file without fetching it again.
    QCOMPARE(env.server.count(QUrl(fileUrl).path()), 1);
    const QString secondTag = second->controllerTag();
    env.navigator->pop();
    QTRY_VERIFY(!core::ControllerRegistry::instance().isRegistered<reader::PdfViewerController>(secondTag));
}

void ArticlePdfTest::previewShowsAMovingSpinnerWhileItRuns()
{
    ArticleEnv env;
    // held() keeps the reply back until release(), so the spinner stays up as long as the test
    // needs it. The address is empty, so the release ends the loading without opening a preview.
    env.server.route(kSwPdfPath, FakeReply::envelope(Json{{"pdfUrl", ""}}).held());
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}});
    QVERIFY(view);
    auto *page = view->findChild<PDFTabPage *>();
    page->onPreview();
    // QPointer becomes null if the page deletes the spinner in a rebuild, and each round of the
    // wait looks it up again.
    QPointer<QWidget> spinner;
    QTRY_VERIFY((spinner = page->findChild<QWidget *>(QStringLiteral("previewSpinner"))) && spinner->isVisible());
    QVERIFY(!qobject_cast<QLabel *>(spinner.data()));
    const QImage first = spinner->grab().toImage();
    // Movement is shown by two grabs that differ; a still picture would run into the timeout.
    QTRY_VERIFY(spinner && spinner->grab().toImage() != first);
    QVERIFY(env.server.release());
    QTRY_VERIFY(!view->controller()->pdfTabHandler()->previewLoading);
    QTRY_VERIFY(!page->findChild<QWidget *>(QStringLiteral("previewSpinner")));
}

// "导出PDF" pressed again while the first export is on its way asks once and shares once.
void ArticlePdfTest::exportPressedTwiceOpensOneShareDialog()
{
    ArticleEnv env;
    env.server.route(kSwPdfPath, FakeReply::envelope(Json{{"pdfUrl", kPdfUrl.toStdString()}}).held());
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}});
    QVERIFY(view);
    auto *page = view->findChild<PDFTabPage *>();
    QVERIFY(page);
    QWidget *exportButton = nullptr;
    QTRY_VERIFY((exportButton = page->findChild<QWidget *>(QStringLiteral("pdfExport"))) && exportButton->isVisible());
    const int depth = env.navigator->depth();
    // Both clicks come while the reply is held back, so the second one finds the first export
    // still under way.
    QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
    QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
    QTRY_COMPARE(env.server.heldCount(), 1);
    // Gives a second request time to arrive, had the second click sent one.
    QTest::qWait(150);
    QCOMPARE(env.server.count(kSwPdfPath), 1);
    QVERIFY(env.server.release());
    QTRY_VERIFY(env.window->findChild<QWidget *>(QStringLiteral("shareFileDialog")));
    QTest::qWait(100);
    QCOMPARE(env.window->findChildren<QWidget *>(QStringLiteral("shareFileDialog")).size(), 1);
    // The share dialog is a route of its own, so one dialog means exactly one level more.
    QCOMPARE(env.navigator->depth(), depth + 1);
    // Once it has answered, the button exports again.
    env.navigator->pop();
    // The guard comes down a little after the dialog appears; a click made before that would be
    // ignored.
    QTRY_VERIFY(!view->controller()->pdfTabHandler()->exportLoading);
    QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
    QTRY_COMPARE(env.server.count(kSwPdfPath), 2);
}

void ArticlePdfTest::shareDialogCopiesTheExactUrl()
{
    ArticleEnv env;
    env.resize(QSize(834, 556));
    env.window->show();
    showShareFileDialog(env.navigator, kPdfUrl);
    QTRY_VERIFY(env.window->findChild<TapBox *>(QStringLiteral("copyLink")));
    // Read with the dialog already open, so copying has to bring the depth down by one.
    const int depth = env.navigator->depth();
    env.window->findChild<TapBox *>(QStringLiteral("copyLink"))->tap();
    // Compared at once, as the clipboard is filled within the tap itself; the notice and the
    // closing are waited for.
    QCOMPARE(QGuiApplication::clipboard()->text(), kPdfUrl);
    QTRY_VERIFY(env.toasts.contains(kLinkCopiedText));
    QTRY_COMPARE(env.navigator->depth(), depth - 1);
}

void ArticlePdfTest::shareToWeChatTakesTheNotInstalledPath()
{
    ArticleEnv env;
    env.resize(QSize(834, 556));
    env.window->show();
    showShareFileDialog(env.navigator, kPdfUrl);
    QTRY_VERIFY(env.window->findChild<TapBox *>(QStringLiteral("shareWeChat")));
    const int depth = env.navigator->depth();
    env.window->findChild<TapBox *>(QStringLiteral("shareWeChat"))->tap();
    // Sharing ends in the notice to install WeChat, and the dialog still closes as it does after
    // copying.
    QTRY_VERIFY(env.toasts.contains(kInstallWeChatText));
    QTRY_COMPARE(env.navigator->depth(), depth - 1);
}

void ArticlePdfTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("layout");
    // The window's shape picks the layout: 834 by 556 is wider than tall, 375 by 812 is taller
    // than wide.
    QTest::newRow("landscape") << QSize(834, 556) << QStringLiteral("landscape");
    QTest::newRow("portrait") << QSize(375, 812) << QStringLiteral("portrait");
}

void ArticlePdfTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, layout);
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}}, size);
    QVERIFY(view);
    QTest::qWait(30);
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_pdf_tab_") + layout).isEmpty());
    showShareFileDialog(env.navigator, kPdfUrl);
    QTest::qWait(60);
    QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_pdf_share_") + layout).isEmpty());
    // The barrier covers the page by design; the dialog itself is checked.
    testsupport::checkLayout(env.window->findChild<QWidget *>(QStringLiteral("shareFileDialog")));
}

// The window service turns a window in steps (its size for the new layout, then the window's
// own): the tab, with the option the learner changed, ends in the last window's sizes as a tab
// built there does.
void ArticlePdfTest::aWindowTurnedInStepsTakesItsLastSizes_data()
{
    // `step` already has the shape of the target but not its size: 1280 by 800 passes through 460
    // by 800, taller than wide, before it ends at 390 by 844.
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("step");
    QTest::addColumn<QSize>("to");
    QTest::newRow("to portrait") << QSize(1280, 800) << QSize(460, 800) << QSize(390, 844);
    QTest::newRow("to landscape") << QSize(390, 844) << QSize(1000, 700) << QSize(1280, 800);
}

void ArticlePdfTest::aWindowTurnedInStepsTakesItsLastSizes()
{
    QFETCH(QSize, from);
    QFETCH(QSize, step);
    QFETCH(QSize, to);
    const QStringList parts{QStringLiteral("includeOriginal"), QStringLiteral("includeCnTranslation"),
                            QStringLiteral("includeExercises"), QStringLiteral("includeHandout")};
    // Opens the tab at the given size and clicks the translation option. It returns null if a
    // widget is not found or the option never changes, so callers have one result to check.
    const auto open = [](ArticleEnv &env, QSize at) -> PDFTabPage * {
        auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 4}}, at);
        auto *page = view ? view->findChild<PDFTabPage *>() : nullptr;
        auto *option = page ? page->findChild<QWidget *>(QStringLiteral("includeCnTranslation")) : nullptr;
        if (!option)
            return nullptr;
        // The learner changes an option.
        const bool before = option->property("checked").toBool();
        QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        // The option is looked up by name on each round because the click may rebuild it, and the
        // old pointer might then no longer be valid.
        return testsupport::waitUntilSteady([page, before]() {
                   auto *now = page->findChild<QWidget *>(QStringLiteral("includeCnTranslation"));
                   return now && now->isVisible() && now->property("checked").toBool() != before;
               })
                   ? page
                   : nullptr;
    };
    QStringList built;
    {
        ArticleEnv env;
        QVERIFY(open(env, to));
        // These are the sizes of a tab built directly at the last size. Its environment ends with
        // the block, before the second one is built.
        built = partSizes(env.window.get(), parts);
    }
    ArticleEnv env;
    // A QPointer, so that the check after the resizing can tell whether the page itself survived.
    QPointer<PDFTabPage> page = open(env, from);
    QVERIFY(page);
    const bool chosen = page->findChild<QWidget *>(QStringLiteral("includeCnTranslation"))->property("checked").toBool();
    env.resize(step);
    // Lets the tab react to the step in between; without it the two sizes could merge into a
    // single change.
    QCoreApplication::processEvents();
    env.resize(to);
    // Laid out as built there, or the comparison below says how it is not.
    testsupport::waitUntilSteady([&]() { return partSizes(env.window.get(), parts) == built; }, 3000);
    QVERIFY(page);
    // The learner's choice has to survive both layouts, not only the sizes.
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("includeCnTranslation"))->property("checked").toBool(), chosen);
    const QStringList problems = testsupport::layoutProblems(env.window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(partSizes(env.window.get(), parts), built);
}

QTEST_MAIN(ArticlePdfTest)
#include "tst_article_pdf.moc"
