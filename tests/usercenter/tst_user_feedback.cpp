// The feedback form and the feedback history against the loopback API server.

#include "SettingsTestSupport.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"

#include "page/user/feedback/SuggestionPage.h"
#include "page/user/feedback/SuggestionRecordPage.h"
#include "widget/SmartRefreshWidget.h"

#include <QFile>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <QImage>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

using namespace usercenter;
using settingstest::FakeReply;
using testsupport::waitForSettled;

namespace {

// Both paths must match those the form and the history request, since answers and counts are
// looked up by them.
const QString kAddPath = QStringLiteral("/feedback/addFeedBack");
const QString kPagePath = QStringLiteral("/feedback/pageFeedback");

// Scripted outside calls of the form: what the picker picks, what the store answers.
struct FakeFeedbackWorld {
    // What the picker hands back; empty stands for a picker closed without a choice.
    std::optional<QString> picked;
    bool permission = true;
    // The address the store gives an uploaded picture. An empty one stands for a refused upload,
    // even though the future itself succeeds.
    QString uploadAnswer = QStringLiteral("https://oss.example/app/feedBack/a.png");
    bool deleteFails = false;
    // Counts how often the picker was opened, whether or not a file came out of it.
    int picks = 0;
    QStringList uploaded;
    QStringList deleted;

    // The lambdas fill FeedbackServices by position: pick a picture, ask for permission, upload a
    // file, delete an upload. They read the fields when called, so a test may set `picked` after
    // making the services.
    FeedbackServices services()
    {
        return {
            [this] {
                ++picks;
                return core::Future<std::optional<QString>>::resolved(picked);
            },
            [this] { return core::Future<bool>::resolved(permission); },
            [this](const QString &file) {
                uploaded << file;
                return core::Future<QString>::resolved(uploadAnswer);
            },
            [this](const QString &url) {
                // Noted before the outcome is chosen, so a deletion that fails is recorded too.
                deleted << url;
                return deleteFails ? core::Future<void>::failed(core::Failure::of(QStringLiteral("x")))
                                   : core::Future<void>::resolved();
            },
        };
    }
};

// A PNG file padded with trailing bytes to exactly `size` bytes.
QString imageFile(const QTemporaryDir &dir, const QString &name, qint64 size = 0)
{
    const QString path = dir.filePath(name);
    // The size of 40 x 30 is checked again after re-encoding in
    // screenshotIsReencodedNextToThePickedFile().
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.save(path, "PNG");
    // A size of 0 leaves the PNG as it was saved.
    if (size > 0) {
        QFile file(path);
        file.open(QIODevice::Append);
        // Writes just what is missing up to `size`. The zeros follow the picture's own data, so it
        // still loads as a picture, which the "exactly 5 MB" case needs.
        file.write(QByteArray(size - file.size(), '\0'));
    }
    return path;
}

// Makes one page of answers with ids from `first` to `first + count - 1`. "total" is the length of
// this page, not of the whole history.
nlohmann::ordered_json pageOf(int first, int count, std::optional<int> status = 0)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(settingstest::record(first + i, status));
    return {{"feedBackList", list}, {"total", count}};
}

// An answered record whose two pictures the fake `server` serves (a picture on an outside host
// would make the page wait on a name lookup that may never answer here).
FeedBackList answeredRecord(testsupport::FakeHttpServer &server)
{
    // The picture is registered with the server first, because the record needs the address that
    // comes back.
    const QString first = testsupport::servePicture(server, QStringLiteral("/feedBack/1.png"), QColor(0x4A, 0x90, 0xE2));
    const QString second = testsupport::servePicture(server, QStringLiteral("/feedBack/2.png"), QColor(0xE0, 0x8A, 0x3C));
    // Status 2 is what makes the form show this record read-only and gives its history card the
    // button to the answer.
    return FeedBackList::fromJson(nlohmann::ordered_json{
        {"autoId", 7},
        {"content", "登录时验证码一直收不到"},
        {"contentFileList", {first.toStdString(), second.toStdString()}},
        {"createDatetime", "2026-11-30 09:12:00"},
        {"questionAndAnswerList", {{{"datetime", "2026-12-01 14:00"}, {"message", "您好，已为您修复短信通道，请重试。"}, {"role", "admin"}}}},
        {"status", 2},
        {"type", 2}});
}

// A record at its longest: a long question with pictures at `pictureBase` (the fake server's
// address), and a long answer.
FeedBackList longAnsweredRecord(const QString &pictureBase)
{
    using namespace testsupport;
    const QString content = kLongChineseTitle + QStringLiteral("，拼写 ") + kLongWord + QStringLiteral(" 和 ") + kLongPhrase +
                            QStringLiteral(" 时没有声音。");
    // Puts in the addresses alone; the caller has to serve the pictures under the same two paths,
    // as snapshots() does.
    return FeedBackList::fromJson(nlohmann::ordered_json{
        {"autoId", 7},
        {"content", content.toStdString()},
        {"contentFileList", {(pictureBase + QStringLiteral("/feedBack/1.png")).toStdString(),
                             (pictureBase + QStringLiteral("/feedBack/2.png")).toStdString()}},
        {"createDatetime", "2026-11-30 09:12:00"},
        {"questionAndAnswerList",
         {{{"datetime", "2026-12-01 14:00"}, {"message", (QStringLiteral("您好，") + kLongOption + kLongChineseTitle).toStdString()},
           {"role", "admin"}}}},
        {"status", 2},
        {"type", 2}});
}

} // namespace

// The cases work on two levels. Those about rules for sending, pictures and paging drive
// Suggestion_pageLogic or SuggestionRecordController directly and wait for the returned future.
// Those about tiles, cards and navigation build the pages. Requests go to the server of the shared
// World, which init() resets before each case and data row, while the picker, the permission and
// the picture store come from FakeFeedbackWorld where a case needs them.
class UserFeedbackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<settingstest::World>();
        // The login is done once here; init() does no more than reset the World.
        m_world->logIn();
    }
    void init() { m_world->reset(); }

    void submitSendsTheReportAndResetsTheForm();
    void submitRefusesOnlyAnEmptyDescription_data();
    void submitRefusesOnlyAnEmptyDescription();
    void failedSubmitKeepsTheReportForAnotherTry();
    void submitGuardLetsOneReportThroughPer1500ms();
    void descriptionKeeps200Characters();
    void screenshotLimitAndChecks_data();
    void screenshotLimitAndChecks();
    void screenshotIsReencodedNextToThePickedFile();
    void refusedUploadAddsNoEmptyTile();
    void aDoubleClickOnTheAddTileOpensOnePicker();
    void deletingAScreenshotRemovesItsTileAtOnce();
    void answeredRecordIsShownReadOnly();
    void openRecordStaysEditable();
    void historyPages_data();
    void historyPages();
    void failedHistoryPageIsRequestedAgain();
    void historyCardsShowStatusRows();
    void historyButtonOpensTheHistory();
    void historyCardLinesAreEvenlySpaced_data();
    void historyCardLinesAreEvenlySpaced();
    void textScalesWithTheWindow_data();
    void textScalesWithTheWindow();
    void snapshots();

private:
    std::unique_ptr<settingstest::World> m_world;
};

void UserFeedbackTest::submitSendsTheReportAndResetsTheForm()
{
    m_world->server->route(kAddPath, FakeReply::envelope(true));
    FakeFeedbackWorld fakes;
    Suggestion_pageLogic logic(fakes.services());
    QTemporaryDir dir;
    fakes.picked = imageFile(dir, QStringLiteral("shot.png"));
    // Takes the whole way of a picture: permission, picker, size check, re-encoding and upload.
    // The address from the upload is what ends up in the report.
    QVERIFY(waitForSettled(logic.pickImageFromGallery()));
    logic.selectType(5);
    logic.setDescription(QStringLiteral("按钮点不动"));

    QVERIFY(waitForSettled(logic.submit()));

    QCOMPARE(m_world->server->count(kAddPath), 1);
    const auto body = m_world->server->last(kAddPath).json();
    // Compares the whole body as text, so a renamed, missing or additional key fails here. The
    // picture goes out as its uploaded address, not as a file path.
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral("{\"content\":\"按钮点不动\",\"contentFile\":[\"https://oss.example/app/feedBack/a.png\"],\"type\":5}"));
    QVERIFY(m_world->toasts.contains(QStringLiteral("已提交")));
    QCOMPARE(logic.description(), QString());
    QVERIFY(logic.images().isEmpty());
    // A sent report clears the description and the pictures but keeps the chosen type.
    QCOMPARE(logic.type(), 5);
}

void UserFeedbackTest::submitRefusesOnlyAnEmptyDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("requests");
    QTest::newRow("empty") << QString() << 0;
    // The description isn't trimmed, so three spaces count as text and are sent.
    QTest::newRow("only spaces are sent") << QStringLiteral("   ") << 1;
}

void UserFeedbackTest::submitRefusesOnlyAnEmptyDescription()
{
    QFETCH(QString, description);
    QFETCH(int, requests);
    m_world->server->route(kAddPath, FakeReply::envelope(true));
    Suggestion_pageLogic logic;
    logic.setDescription(description);
    QVERIFY(waitForSettled(logic.submit()));
    // The row that expects no request needs this pause, so that one sent by mistake would be
    // counted.
    QTest::qWait(50);
    QCOMPARE(m_world->server->count(kAddPath), requests);
    // The toast must appear exactly when nothing was sent, so both rows check it, one for its
    // presence and one for its absence.
    QCOMPARE(m_world->toasts.contains(QStringLiteral("反馈内容不能为空")), requests == 0);
}

void UserFeedbackTest::failedSubmitKeepsTheReportForAnotherTry()
{
    // Answers are used in order: the first submit is refused, the second accepted.
    m_world->server->enqueue(kAddPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
    m_world->server->enqueue(kAddPath, FakeReply::envelope(true));
    Suggestion_pageLogic logic;
    logic.setDescription(QStringLiteral("闪退"));

    // The future is kept because its outcome is checked afterwards: a refused report has to reach
    // the caller as a failure, besides showing the server's message.
    auto first = logic.submit();
    QVERIFY(waitForSettled(first));
    QVERIFY(first.isFailed());
    QVERIFY(m_world->toasts.contains(QStringLiteral("服务繁忙")));
    QVERIFY(!m_world->toasts.contains(QStringLiteral("已提交")));
    QCOMPARE(logic.description(), QStringLiteral("闪退"));

    // The guard outlasts the answer, and a submit made while it is up sends nothing, so the second
    // try waits for it to drop.
    QTRY_VERIFY_WITH_TIMEOUT(!logic.submitGuard(), 3000);
    QVERIFY(waitForSettled(logic.submit()));
    QCOMPARE(m_world->server->count(kAddPath), 2);
    QVERIFY(m_world->toasts.contains(QStringLiteral("已提交")));
}

void UserFeedbackTest::submitGuardLetsOneReportThroughPer1500ms()
{
    m_world->server->route(kAddPath, FakeReply::envelope(true));
    Suggestion_pageLogic logic;
    logic.setDescription(QStringLiteral("重复"));
    // Not waited for, so the second submit comes while the first is still under way.
    logic.submit();
    // Set again so that the second submit can't be turned away for an empty description; the guard
    // alone has to stop it.
    logic.setDescription(QStringLiteral("重复"));
    // A submit held back by the guard still returns a future that settles.
    QVERIFY(waitForSettled(logic.submit()));
    // Leaves time for a second request to reach the server before counting.
    QTest::qWait(200);
    QCOMPARE(m_world->server->count(kAddPath), 1);
}

void UserFeedbackTest::descriptionKeeps200Characters()
{
    Suggestion_Page page;
    page.descriptionField()->setPlainText(QString(210, QChar(u'字')));
    // The logic and the field must both be cut from 210 to 200, or the text sent would differ from
    // the text shown.
    QCOMPARE(page.logic()->description().size(), 200);
    QCOMPARE(page.descriptionField()->toPlainText().size(), 200);
}

void UserFeedbackTest::screenshotLimitAndChecks_data()
{
    QTest::addColumn<int>("already");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("picks");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("toast");
    // Taken from the logic's own constant, so the two size rows stay on both sides of the limit if
    // it changes.
    const qint64 limit = Suggestion_pageLogic::kMaxImageBytes;
    // Nine pictures plus one make ten, which is still allowed.
    QTest::newRow("9 shown, one more") << 9 << true << qint64(0) << 1 << 1 << QString();
    // No pick is expected: the count is checked before the picker opens, so the user doesn't
    // choose a picture in vain.
    QTest::newRow("10 shown, picker stays shut") << 10 << true << qint64(0) << 0 << 0 << QStringLiteral("上传图片不能超过10张");
    // A refused permission also ends the attempt before the picker opens.
    QTest::newRow("permission refused") << 0 << false << qint64(0) << 0 << 0 << QStringLiteral("权限不足");
    // The limit is inclusive: a file of exactly that size is added.
    QTest::newRow("exactly 5 MB") << 0 << true << limit << 1 << 1 << QString();
    // One pick but nothing added, because the size can't be known until a file has been chosen.
    QTest::newRow("one byte more") << 0 << true << limit + 1 << 1 << 0 << QStringLiteral("文件大小不能超过5MB");
}

void UserFeedbackTest::screenshotLimitAndChecks()
{
    QFETCH(int, already);
    QFETCH(bool, permission);
    QFETCH(qint64, size);
    QFETCH(int, picks);
    QFETCH(int, added);
    QFETCH(QString, toast);
    QTemporaryDir dir;
    FakeFeedbackWorld fakes;
    fakes.permission = permission;
    fakes.picked = imageFile(dir, QStringLiteral("p.png"), size);
    Suggestion_pageLogic logic(fakes.services());
    // Fills the form through convertToSRGB(), which goes around the picker, so `picks` still
    // counts just the attempt under test. The names differ because each re-encoded file is named
    // after its source.
    for (int i = 0; i < already; ++i)
        QVERIFY(waitForSettled(logic.convertToSRGB(imageFile(dir, QStringLiteral("s%1.png").arg(i)))));
    QCOMPARE(logic.images().size(), already);

    QVERIFY(waitForSettled(logic.pickImageFromGallery()));

    QCOMPARE(fakes.picks, picks);
    QCOMPARE(logic.images().size(), already + added);
    if (!toast.isEmpty())
        QVERIFY(m_world->toasts.contains(toast));
    // Checked for each row, because a refusal must take the loading overlay down just as a success
    // does.
    QVERIFY(!core::LoadingManager::isShowing());
}

void UserFeedbackTest::screenshotIsReencodedNextToThePickedFile()
{
    QTemporaryDir dir;
    FakeFeedbackWorld fakes;
    Suggestion_pageLogic logic(fakes.services());
    // Two extensions show that the ending is added to the full name: "photo.jpg.png" becomes
    // "photo.jpg.png_sRGB.png", with nothing cut off.
    const QString picked = imageFile(dir, QStringLiteral("photo.jpg.png"));
    auto written = logic.convertToSRGB(picked);
    QVERIFY(waitForSettled(written));
    QCOMPARE(*written.result(), picked + QStringLiteral("_sRGB.png"));
    // The re-encoded copy is uploaded, not the file that was picked.
    QCOMPARE(fakes.uploaded, QStringList{picked + QStringLiteral("_sRGB.png")});
    // The user's own file has to stay where it was.
    QVERIFY(QFile::exists(picked));
    QCOMPARE(QImage(*written.result()).size(), QSize(40, 30));

    // A file that is no picture: nothing uploaded, nothing added, nothing shown.
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    file.open(QIODevice::WriteOnly);
    file.write("not an image");
    file.close();
    auto same = logic.convertToSRGB(junk);
    QVERIFY(waitForSettled(same));
    // An unreadable picture is no failure of the future; it gives back the path it was given.
    QCOMPARE(*same.result(), junk);
    // Still the one upload and the one picture from the first half of the test.
    QCOMPARE(fakes.uploaded.size(), 1);
    QCOMPARE(logic.images().size(), 1);
}

void UserFeedbackTest::refusedUploadAddsNoEmptyTile()
{
    QTemporaryDir dir;
    FakeFeedbackWorld fakes;
    // The upload future succeeds with an empty address, so the logic has to look at the value and
    // not just at success or failure.
    fakes.uploadAnswer.clear();
    fakes.picked = imageFile(dir, QStringLiteral("p.png"));
    Suggestion_pageLogic logic(fakes.services());
    QVERIFY(waitForSettled(logic.pickImageFromGallery()));
    QVERIFY(logic.images().isEmpty());
    QVERIFY(m_world->toasts.contains(QStringLiteral("图片上传失败")));
    QVERIFY(!core::LoadingManager::isShowing());
}

// A double click on the add tile while the picture is being picked opens one picker: the
// second tap is ignored until the first pick has ended. The desktop's own file dialog, too,
// opens once, without a nested event loop.
void UserFeedbackTest::aDoubleClickOnTheAddTileOpensOnePicker()
{
    FakeFeedbackWorld fakes;
    // Left open by hand, so the first pick is still running when the second click arrives.
    core::Promise<std::optional<QString>> choosing;
    FeedbackServices services = fakes.services();
    // Takes the place of the scripted picker, which would answer at once and leave no time for a
    // second click during the pick.
    services.pickImage = [&] {
        ++fakes.picks;
        return choosing.future();
    };
    Suggestion_Page page(std::nullopt, services);
    page.resize(390, 844);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.addTile());
    QTest::mouseClick(page.addTile(), Qt::LeftButton);
    QTest::mouseClick(page.addTile(), Qt::LeftButton);
    QTest::qWait(30);
    QCOMPARE(fakes.picks, 1);
    // Ends the pick without a file. This has to let the add tile work again, which the third click
    // shows.
    choosing.resolve(std::nullopt);
    QTest::qWait(30);
    QTest::mouseClick(page.addTile(), Qt::LeftButton);
    QTRY_COMPARE(fakes.picks, 2);

    FeedbackServices desktopPicker = fakes.services();
    // With no picker given, the form falls back on its own QFileDialog.
    desktopPicker.pickImage = {};
    Suggestion_Page desktop(std::nullopt, desktopPicker);
    desktop.resize(390, 844);
    desktop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desktop));
    QTest::mouseClick(desktop.addTile(), Qt::LeftButton);
    QTest::mouseClick(desktop.addTile(), Qt::LeftButton);
    // Both clicks have been delivered by now, yet just one dialog may exist.
    QTRY_COMPARE(desktop.findChildren<QFileDialog *>().size(), 1);
    QFileDialog *dialog = desktop.findChild<QFileDialog *>();
    QTRY_VERIFY(dialog->isVisible());
    // Still answering while it is open: no nested loop holds the page.
    bool ranMeanwhile = false;
    QTimer::singleShot(0, &desktop, [&] { ranMeanwhile = true; });
    QTRY_VERIFY(ranMeanwhile);
    dialog->reject();
    // The closed dialog must be gone from the page's children, not merely hidden, or dialogs would
    // pile up with each pick.
    QTRY_VERIFY(desktop.findChildren<QFileDialog *>().isEmpty());
    QCOMPARE(desktop.tileCount(), 0);
}

void UserFeedbackTest::deletingAScreenshotRemovesItsTileAtOnce()
{
    QTemporaryDir dir;
    FakeFeedbackWorld fakes;
    // The store will refuse the deletion, which must not matter to the tile.
    fakes.deleteFails = true;
    Suggestion_Page page(std::nullopt, fakes.services());
    QVERIFY(waitForSettled(page.logic()->convertToSRGB(imageFile(dir, QStringLiteral("a.png")))));
    QCOMPARE(page.tileCount(), 1);
    QVERIFY(page.addTile());

    page.logic()->removeImage(0);
    // Checked before the event loop runs again, so the tile can't be waiting for the store's
    // answer.
    QCOMPARE(page.tileCount(), 0);
    QTest::qWait(30);
    // The store is asked to delete the address that the upload returned.
    QCOMPARE(fakes.deleted, QStringList{fakes.uploadAnswer});
    // The failed deletion has been reported by now and must not bring the tile back.
    QCOMPARE(page.tileCount(), 0);
}

void UserFeedbackTest::answeredRecordIsShownReadOnly()
{
    Suggestion_Page page(answeredRecord(*m_world->server));
    auto *logic = page.logic();
    QCOMPARE(logic->status(), 2);
    QCOMPARE(logic->type(), 2);
    // An answered record ignores a new type, so the 2 from the record has to survive this call.
    logic->selectType(99);
    QCOMPARE(logic->type(), 2);
    QCOMPARE(page.descriptionField()->toPlainText(), QStringLiteral("登录时验证码一直收不到"));
    QCOMPARE(page.tileCount(), 2);
    // addTile() is null when no picture may be added.
    QVERIFY(!page.addTile());
    // The pictures are still shown, but without their delete buttons, which are found by object
    // name.
    QVERIFY(page.findChildren<QWidget *>(QStringLiteral("deleteImage")).isEmpty());
    QVERIFY(page.submitButton()->isHidden());
    QVERIFY(!page.answerSection()->isHidden());
    QCOMPARE(logic->answerMessage(), QStringLiteral("您好，已为您修复短信通道，请重试。"));
    QCOMPARE(logic->answerTime(), QStringLiteral("2026-12-01 14:00"));
}

void UserFeedbackTest::openRecordStaysEditable()
{
    Suggestion_Page page(FeedBackList::fromJson(settingstest::record(3, 0, QStringLiteral("旧的"))));
    // Status 0 is a record without an answer: it opens like a new form, with the submit button and
    // the add tile present and the answer section hidden.
    QVERIFY(page.logic()->isEditable());
    QVERIFY(!page.submitButton()->isHidden());
    QVERIFY(page.answerSection()->isHidden());
    QVERIFY(page.addTile());
    // A record without its answer list shows an empty answer.
    QCOMPARE(page.logic()->answerMessage(), QString());
}

void UserFeedbackTest::historyPages_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pagesRequested");
    // The first page has to be requested to learn that there is nothing.
    QTest::newRow("none") << 0 << 1;
    // A full page of 16 doesn't tell whether more follows, so a second request is made and its
    // empty page ends the list.
    QTest::newRow("exactly 16") << 16 << 2;
    QTest::newRow("17") << 17 << 2;
    // 16 + 16 + 8: the third page is shorter than 16 and ends the list.
    QTest::newRow("40") << 40 << 3;
}

void UserFeedbackTest::historyPages()
{
    QFETCH(int, total);
    QFETCH(int, pagesRequested);
    m_world->server->setHandler([total](const testsupport::RecordedRequest &request) {
        const int page = int(request.json()["pageNo"].get<int>());
        // Pages count from 1. With a total of 40, page 3 starts at 32 and holds clamp(40 - 32, 0,
        // 16) = 8 records; the lower bound gives an empty page beyond the end.
        const int first = (page - 1) * 16;
        return FakeReply::envelope(pageOf(first, std::clamp(total - first, 0, 16)));
    });
    SuggestionRecordController controller;
    QVERIFY(waitForSettled(controller.getData()));
    // The cap of 10 requests ends the loop even if the end of the list is never recognised; the
    // count compared below would then fail.
    while (!controller.refreshController()->noMoreData() && m_world->server->count(kPagePath) < 10)
        QVERIFY(waitForSettled(controller.loadMore()));
    // Taken off before the compares, since a failing compare returns from the test at once.
    m_world->server->setHandler({});

    QCOMPARE(m_world->server->count(kPagePath), pagesRequested);
    QCOMPARE(controller.records().size(), total);
    // The size of the list alone would miss a page loaded twice in place of another; repeated ids
    // make this set smaller than the total.
    QSet<qint64> ids;
    for (const auto &record : controller.records())
        ids.insert(*record.autoId);
    QCOMPARE(ids.size(), total);
    const auto body = m_world->server->requests().first().json();
    // The unused filters are sent as explicit nulls, not left out.
    QCOMPARE(QString::fromStdString(body.dump()), QStringLiteral("{\"pageNo\":1,\"pageSize\":16,\"status\":null,\"type\":null}"));
}

void UserFeedbackTest::failedHistoryPageIsRequestedAgain()
{
    // One full page, then a refusal, then the last three records.
    m_world->server->enqueue(kPagePath, FakeReply::envelope(pageOf(0, 16)));
    m_world->server->enqueue(kPagePath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
    m_world->server->enqueue(kPagePath, FakeReply::envelope(pageOf(16, 3)));
    SuggestionRecordController controller;
    QVERIFY(waitForSettled(controller.getData()));
    QVERIFY(waitForSettled(controller.loadMore()));
    QCOMPARE(controller.records().size(), 16);
    // A failed page must not be taken for the end of the list, or the remaining records could no
    // longer be loaded.
    QVERIFY(!controller.refreshController()->noMoreData());
    QVERIFY(waitForSettled(controller.loadMore()));
    QCOMPARE(controller.records().size(), 19);
    // The last request asks for page 2 again: the page number may not move on after a failure, or
    // records 16 to 18 would be skipped.
    QCOMPARE(m_world->server->requests().last().json()["pageNo"].get<int>(), 2);
    // Three records are fewer than a full page of 16, so the list ends here.
    QVERIFY(controller.refreshController()->noMoreData());
}

void UserFeedbackTest::historyCardsShowStatusRows()
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(settingstest::record(1, 0));
    list.push_back(settingstest::record(2, 2));
    list.push_back(settingstest::record(3, 1));
    // A record without any status must still get a card.
    list.push_back(settingstest::record(4, std::nullopt));
    m_world->server->route(kPagePath, FakeReply::envelope(nlohmann::ordered_json{{"feedBackList", list}, {"total", 4}}));
    auto *page = new SuggestionRecordPage;
    m_world->showPage(page);
    QTRY_COMPARE(page->cardCount(), 4);
    // Of the statuses 0, 2, 1 and none, just status 2 offers its answer.
    QCOMPARE(page->findChildren<QPushButton *>(QStringLiteral("viewAnswer")).size(), 1);
    auto labels = page->findChildren<QLabel *>();
    // Counts labels by their exact text over the whole page, so a label on a wrong card raises the
    // count.
    auto countText = [&labels](const QString &text) {
        return std::count_if(labels.begin(), labels.end(), [&text](QLabel *l) { return l->text() == text; });
    };
    // Status 0 shows one label and status 2 the other; the cards with status 1 and with none show
    // neither, so each text appears once.
    QCOMPARE(countText(QStringLiteral("待反馈")), 1);
    QCOMPARE(countText(QStringLiteral("已反馈")), 1);

    page->findChild<QPushButton *>(QStringLiteral("viewAnswer"))->click();
    QTest::qWait(30);
    auto *opened = qobject_cast<Suggestion_Page *>(m_world->top());
    QVERIFY(opened);
    // The button must open the record of its own card: id 2 is the one with status 2.
    QCOMPARE(*opened->logic()->record()->autoId, 2);
}

void UserFeedbackTest::historyButtonOpensTheHistory()
{
    m_world->server->route(kPagePath, FakeReply::envelope(pageOf(1, 2)));
    auto *form = new Suggestion_Page;
    m_world->showPage(form);
    // Measured with the form already shown, so the history is expected one level deeper.
    const int depth = m_world->navigator->depth();
    QVERIFY(form->historyButton());
    QTest::mouseClick(form->historyButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<SuggestionRecordPage *>(m_world->top()));
    QCOMPARE(m_world->navigator->depth(), depth + 1);
    auto *history = qobject_cast<SuggestionRecordPage *>(m_world->top());
    QTRY_COMPARE(history->cardCount(), 2);

    // "新增反馈" from the history, then "反馈记录" again: back to that same history.
    QPushButton *add = nullptr;
    // Looks the button up by the text it shows.
    for (auto *button : history->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("新增反馈"))
            add = button;
    QVERIFY(add);
    add->click();
    QTRY_VERIFY(qobject_cast<Suggestion_Page *>(m_world->top()));
    QTest::mouseClick(qobject_cast<Suggestion_Page *>(m_world->top())->historyButton(), Qt::LeftButton);
    // The very same page object has to be on top again, not a second history.
    QTRY_COMPARE(m_world->top(), history);
    // The depth hasn't grown either, so going back and forth doesn't pile up pages.
    QCOMPARE(m_world->navigator->depth(), depth + 1);
}

void UserFeedbackTest::historyCardLinesAreEvenlySpaced_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("landscape") << settingstest::kLandscape;
    QTest::newRow("portrait") << settingstest::kPortrait;
}

void UserFeedbackTest::historyCardLinesAreEvenlySpaced()
{
    QFETCH(QSize, window);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(answeredRecord(*m_world->server).toJson());
    list.push_back(settingstest::record(2, 0, QStringLiteral("希望增加夜间模式")));
    // This answer carries no "total"; the page has to build its cards from the list alone.
    m_world->server->route(kPagePath, FakeReply::envelope(nlohmann::ordered_json{{"feedBackList", list}}));
    auto *history = new SuggestionRecordPage;
    m_world->showPage(history, window);
    QTRY_COMPARE(history->cardCount(), 2);
    QTest::qWait(50);
    // findChild() returns a single match. The visibility check below makes sure that the pictures
    // it measures are really laid out.
    auto *content = history->findChild<QLabel *>(QStringLiteral("recordContent"));
    auto *pictures = history->findChild<QWidget *>(QStringLiteral("recordThumbnails"));
    QVERIFY(content && pictures && pictures->isVisible());
    auto *card = content->parentWidget();
    QLabel *date = nullptr;
    // The date label is found by the text from answeredRecord(), within the same card as the
    // title.
    for (QLabel *label : card->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("2026-11-30 09:12:00"))
            date = label;
    QVERIFY(date);
    // The title takes the height its lines need, no more, and the lines keep one spacing.
    QVERIFY2(content->height() <= content->heightForWidth(content->width()) + 1,
             qPrintable(QStringLiteral("%1 px for %2; card %3 hfw %4 min %5 hint %6; parent %7 %8")
                            .arg(content->height()).arg(content->heightForWidth(content->width()))
                            .arg(card->height()).arg(card->heightForWidth(card->width()))
                            .arg(card->minimumSizeHint().height()).arg(card->sizeHint().height())
                            .arg(QString::fromLatin1(card->parentWidget()->metaObject()->className()))
                            .arg(card->parentWidget()->height())));
    // QRect::bottom() is the last row inside the widget, so both distances come out one pixel
    // larger than the real gap: y 10 and height 20 give bottom 29, and a neighbour at 35 counts as
    // 6 for a gap of 5. The surplus cancels out in the comparison.
    const int above = pictures->y() - content->geometry().bottom();
    const int below = date->y() - pictures->geometry().bottom();
    QVERIFY2(qAbs(above - below) <= 1, qPrintable(QStringLiteral("%1 px above the pictures, %2 below").arg(above).arg(below)));
}

void UserFeedbackTest::textScalesWithTheWindow_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("feedback form") << QStringLiteral("form");
    QTest::newRow("answered record") << QStringLiteral("answered");
    QTest::newRow("feedback history with pictures") << QStringLiteral("history");
}

void UserFeedbackTest::textScalesWithTheWindow()
{
    QFETCH(QString, page);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(answeredRecord(*m_world->server).toJson());
    m_world->server->route(kPagePath, FakeReply::envelope(nlohmann::ordered_json{{"feedBackList", list}}));
    // The helper gets a function that makes the page, plus one that tells when the shown page is
    // ready to be measured.
    settingstest::checkScalesWithTheWindow(*m_world, [&]() -> QWidget * {
        if (page == QLatin1String("form"))
            return new Suggestion_Page;
        if (page == QLatin1String("answered"))
            return new Suggestion_Page(answeredRecord(*m_world->server));
        return new SuggestionRecordPage;
    }, [](QWidget *shown) {
        // The history's texts are counted once its one record is in.
        auto *history = dynamic_cast<SuggestionRecordPage *>(shown);
        // The two form pages have no list to wait for, so they count as ready at once.
        if (!history)
            return true;
        // ... and its pictures have ended loading (a picture still loading shows other texts).
        for (auto *image : history->findChildren<core::CustomNetworkImage *>())
            if (image->phase() == core::CustomNetworkImage::Phase::loading || image->isFadingIn())
                return false;
        // Also keeps the page waiting while the list hasn't arrived: without cards there are no
        // pictures, and the loop above finds nothing to object to.
        return history->cardCount() == 1;
    });
}

void UserFeedbackTest::snapshots()
{
    QTemporaryDir dir;
    FakeFeedbackWorld fakes;
    for (const auto &[size, suffix] : {std::pair{settingstest::kLandscape, QStringLiteral("landscape")},
                                       std::pair{settingstest::kPortrait, QStringLiteral("portrait")}}) {
        m_world->reset();
        // A toast from an earlier case would be in the picture, so its end is awaited first.
        QTRY_VERIFY_WITH_TIMEOUT(!core::Toast::instance().isShowing(), 3000);
        // The form is built and filled before showPage() learns the window size, so the scaling is
        // set for that size beforehand. A window wider than it is high gets the 834 x 556 design,
        // the other 375 x 812.
        core::ScreenAdaptation::instance().configure(QSizeF(size), size.width() > size.height() ? QSizeF(834, 556)
                                                                                               : QSizeF(375, 812));
        auto *form = new Suggestion_Page(std::nullopt, fakes.services());
        form->logic()->setDescription(testsupport::kLongChineseTitle + testsupport::kLongWord + QLatin1Char(' ') +
                                      testsupport::kLongPhrase);
        // Adds a picture tile without going through the picker; the upload is answered by the fake
        // store.
        QVERIFY(waitForSettled(form->logic()->convertToSRGB(imageFile(dir, QStringLiteral("a.png")))));
        m_world->showPage(form, size);
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_feedback_form_") + suffix);

        m_world->reset();
        // Cuts the final slash off the server's address, because the picture paths begin with one.
        const QString pictures = m_world->server->url().toString().chopped(1);
        for (const QString &path : {QStringLiteral("/feedBack/1.png"), QStringLiteral("/feedBack/2.png")})
            testsupport::servePicture(*m_world->server, path, QColor(0xE0, 0x8A, 0x3C), QSize(160, 240));
        m_world->showPage(new Suggestion_Page(longAnsweredRecord(pictures)), size);
        // Pictures arrive after the page is shown; without this wait the snapshot could catch them
        // half loaded.
        QVERIFY(testsupport::waitForPictures(m_world->window.get()));
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_feedback_answered_") + suffix);

        m_world->reset();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        list.push_back(longAnsweredRecord(pictures).toJson());
        list.push_back(settingstest::record(2, 0, testsupport::kLongWord + testsupport::kLongChineseTitle));
        m_world->server->route(kPagePath, FakeReply::envelope(nlohmann::ordered_json{{"feedBackList", list}}));
        auto *history = new SuggestionRecordPage;
        m_world->showPage(history, size);
        // The cards have to exist before their pictures can be waited for.
        QTRY_COMPARE(history->cardCount(), 2);
        QVERIFY(testsupport::waitForPictures(m_world->window.get()));
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_feedback_history_") + suffix);
    }
    // The scaling belongs to a shared instance, so it is put back once the pictures are taken.
    core::ScreenAdaptation::instance().reset();
}

// The moc output included below belongs to the Q_OBJECT class of this .cpp, and the test doesn't
// link without it.
QTEST_MAIN(UserFeedbackTest)
#include "tst_user_feedback.moc"
