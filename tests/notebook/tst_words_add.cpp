/*
 * Checks the page that adds words to a notebook: saving typed words with a rename before them, the
 * result handed back on leaving, and reading words from a photo into the text box. Two loopback
 * servers take part, one for notebook requests and one for recognition, linked by a speech service
 * whose token carries the second one's URL. A photo is turned upright, scaled, compressed and sent
 * there, and the words in the answer are appended to the box. Encoder, recogniser and picker are
 * static hooks, so cleanup() resets them, or one test's hook would act in the next.
 */
#include "NotebookTestSupport.h"

#include "common/service/SpeechServerApi.h"
#include "common/utils/MediaDirectories.h"
#include "core/extension/SizeExtension.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

using namespace notebook;
using notetest::FakeReply;
using notetest::Json;

namespace {

const QString kRename = QStringLiteral("/userSelfBook/updateSelfBookName");
const QString kAdd = QStringLiteral("/userSelfBook/addSelfBookWords");
const QString kBot = QStringLiteral("/api/v3/bots/chat/completions");

// The id is passed as text here, yet the request bodies are expected to carry the number 12. With
// no cover given, a rename sends bookCover as null.
QVariantMap arguments(const QString &cover = {})
{
    return {{"notebookId", "12"}, {"notebookCover", cover}, {"notebookName", QStringLiteral("旅行")}};
}

// The recognition token points at the second loopback server; it can fail on demand.
class FakeSpeechApi : public media::SpeechServerApi {
public:
    // The whole address with its path. It can be filled in only once the server listens, as it is
    // read from the running server.
    QString botUrl;
    // Looked at each time a token is asked for, so a test can set it after the service has been
    // installed.
    bool failToken = false;
    // These futures are settled before they are returned, so no test waits for the speech service
    // itself.
    core::Future<qint64> nowTimestamp() override { return core::Future<qint64>::resolved(1); }
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override
    {
        return core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>>::resolved(std::nullopt);
    }
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override
    {
        if (failToken)
            return core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean>::failed(core::Failure::of(QStringLiteral("token"), QStringLiteral("server")));
        media::huo_shan_ocr_bean::HuoShanOcrBean token;
        token.dashcodeUrl = botUrl;
        token.token = QStringLiteral("bot-token");
        token.botId = QStringLiteral("bot-1");
        return core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean>::resolved(token);
    }
    QString learnerId() const override { return QStringLiteral("u42"); }
};

// Shapes the recognised words like a chat completion. The list is dumped into content as a string,
// so it is JSON within JSON: for apple the content is the text [{"word":"apple"}], which the
// reader has to parse a second time.
Json botAnswer(const QStringList &words)
{
    Json list = Json::array();
    for (const QString &w : words)
        list.push_back(Json{{"word", w.toStdString()}});
    return {{"id", "c1"}, {"choices", Json::array({{{"index", 0}, {"message", {{"role", "assistant"}, {"content", list.dump()}}}}})}};
}

} // namespace

class WordsAddTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<notetest::World> m_world;
    std::unique_ptr<testsupport::FakeHttpServer> m_bot;
    // Shared with the installed service, so a test changes the very object the page talks to.
    std::shared_ptr<FakeSpeechApi> m_speech;
    // Lives as long as the test object, so its files stay from one test to the next; a test that
    // depends on file names of its own picks a different one.
    QTemporaryDir m_dir;

    // The text box appears some time after the page opens, so this waits for it. Null means that
    // the page did not open.
    WordsAddView *openPage(const QString &cover = {})
    {
        auto *view = m_world->open<WordsAddView>(WordsAddRoute::kName, arguments(cover));
        if (view)
            (void)QTest::qWaitFor([view]() { return view->wordBox() != nullptr; }, 3000);
        return view;
    }

    // Writes a plain white picture and returns its path. The same name overwrites the earlier
    // file.
    QString photo(const QSize &size, const QString &name = QStringLiteral("photo.png"))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = m_dir.filePath(name);
        image.save(path);
        return path;
    }

private slots:
    void init()
    {
        m_world = std::make_unique<notetest::World>();
        m_bot = std::make_unique<testsupport::FakeHttpServer>();
        // The server must be listening before its URL is read for the token below.
        QVERIFY(m_bot->listen());
        m_bot->route(kBot, FakeReply::json(botAnswer({"apple", "pear"})));
        m_speech = std::make_shared<FakeSpeechApi>();
        m_speech->botUrl = m_bot->url(kBot).toString();
        media::SpeechServerApi::install(m_speech);
        m_world->server->route(kRename, FakeReply::envelope(Json("ok")));
        // Three different numbers, so a count shown under the wrong label in the result dialog
        // cannot pass unnoticed.
        m_world->server->route(kAdd, FakeReply::envelope(Json{{"successNum", 2}, {"notFindNum", 1}, {"haveNum", 3}}));
    }
    void cleanup()
    {
        // An encoder set by a test may hold references to that test's local variables, so it must
        // be gone before anything could call it again.
        WordsAddController::setEncoder({});
        WordsAddController::setRecogniser({});
        WordsAddView::setPicker({});
        m_world.reset();
        m_bot.reset();
    }

    // The notebook's cover beside its name takes the window's scale as the notebook list's
    // covers do, not a fixed 68 by 90.
    void coverScalesWithTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design size") << QSize(834, 556);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("portrait 390x844") << QSize(390, 844);
    }
    void coverScalesWithTheWindow()
    {
        QFETCH(QSize, window);
        m_world->resize(window);
        auto *view = openPage(m_world->coverUrl());
        QVERIFY(view);
        const auto covers = view->findChildren<core::CustomNetworkImage *>();
        // The page must hold exactly one network image, which makes the first one found the cover.
        QCOMPARE(covers.size(), 1);
        auto *cover = covers.first();
        // Worked out after the resize, because the scale follows the window. The check allows one
        // pixel either way, as widgets have whole sizes and the scaled values need not be whole.
        const QSizeF expected(core::SizeExtension::r(68), core::SizeExtension::r(90));
        QTRY_VERIFY2(std::abs(cover->width() - expected.width()) <= 1 && std::abs(cover->height() - expected.height()) <= 1,
                     qPrintable(QStringLiteral("cover %1x%2, the window's scale gives %3x%4")
                                    .arg(cover->width()).arg(cover->height())
                                    .arg(expected.width()).arg(expected.height())));
    }

    void emptyFieldsAreRefusedInOrder_data()
    {
        // An empty toast marks the case in which the save goes through. With both fields empty the
        // complaint is about the words, so they are checked before the name.
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::newRow("both empty") << "" << "" << kWordsEmptyText;
        QTest::newRow("name empty") << "cat" << "" << kNotebookNameEmptyText;
        // Blanks count as input: the text is neither refused nor trimmed, and the request body
        // carries it as typed.
        QTest::newRow("spaces are sent") << " \n " << "旅行" << QString();
    }

    void emptyFieldsAreRefusedInOrder()
    {
        QFETCH(QString, words);
        QFETCH(QString, name);
        QFETCH(QString, toast);
        auto *view = openPage();
        QVERIFY(view);
        view->nameField()->setText(name);
        view->wordBox()->setPlainText(words);
        const auto answer = view->controller()->saveWords();
        QVERIFY(testsupport::waitForSettled(answer));
        // One condition settles three things: a refused save gives no result, shows exactly its
        // own toast and sends nothing.
        QCOMPARE(answer.result()->has_value(), toast.isEmpty());
        QCOMPARE(m_world->toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(m_world->server->count(kAdd), toast.isEmpty() ? 1 : 0);
        if (toast.isEmpty())
            QCOMPARE(m_world->server->last(kAdd).json().dump(), Json({{"bookId", 12}, {"wordsName", " \n "}}).dump());
    }

    // The second save sends the rename again although the name has not changed since the first
    // one.
    void everySaveAfterANameChangeRenamesFirst()
    {
        auto *view = openPage();
        QVERIFY(view);
        view->nameField()->setText(QStringLiteral("出游"));
        for (int round = 1; round <= 2; ++round) {
            // Filled anew in each round, because a successful save empties the box and an empty
            // one would be refused.
            view->wordBox()->setPlainText(QStringLiteral("cat\ndog"));
            QVERIFY(testsupport::waitForSettled(view->controller()->saveWords()));
            QCOMPARE(m_world->server->count(kRename), round);
            QCOMPARE(m_world->server->count(kAdd), round);
        }
        QStringList order;
        for (const auto &request : m_world->server->requests())
            order << request.path;
        // Compares everything the server received, so the rename must come before its add in both
        // rounds, and any other request would fail the test as well.
        QCOMPARE(order, QStringList({kRename, kAdd, kRename, kAdd}));
        QCOMPARE(m_world->server->last(kRename).json().dump(), Json({{"bookId", 12}, {"bookName", "出游"}, {"bookCover", nullptr}}).dump());
        QCOMPARE(view->wordBox()->toPlainText(), QString()); // emptied after success
        QVERIFY(!core::LoadingManager::isShowing());
    }

    void aFailedAddKeepsTheBox()
    {
        // Replaces the answer routed in init() for this test only, since the next test gets a new
        // world.
        m_world->server->route(kAdd, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("添加出错")));
        auto *view = openPage();
        QVERIFY(view);
        view->wordBox()->setPlainText(QStringLiteral("cat"));
        const auto answer = view->controller()->saveWords();
        QVERIFY(testsupport::waitForSettled(answer));
        QVERIFY(!answer.result()->has_value());
        // The typed words stay after a failure, so the learner can try again without entering them
        // anew.
        QCOMPARE(view->wordBox()->toPlainText(), QStringLiteral("cat"));
        QVERIFY(!core::LoadingManager::isShowing());
    }

    void resultDialogConfirmReturnsTheResult()
    {
        auto *view = openPage(m_world->coverUrl());
        QVERIFY(view);
        view->nameField()->setText(QStringLiteral("新名"));
        view->wordBox()->setPlainText(QStringLiteral("cat"));
        view->save();
        QPushButton *confirm = nullptr;
        // The assignment in the condition is meant: it keeps the button that ended the wait for
        // the click further down.
        QVERIFY(QTest::qWaitFor([&]() { return (confirm = m_world->top()->findChild<QPushButton *>(QStringLiteral("resultConfirm"))); }, 3000));
        QCOMPARE(m_world->top()->findChild<QLabel *>(QStringLiteral("count_成功"))->text(), QStringLiteral("2"));
        QCOMPARE(m_world->top()->findChild<QLabel *>(QStringLiteral("count_失败"))->text(), QStringLiteral("1"));
        QCOMPARE(m_world->top()->findChild<QLabel *>(QStringLiteral("count_词本已存在"))->text(), QStringLiteral("3"));
        m_world->snapshot(QStringLiteral("notebook_add_words_result_landscape"));
        confirm->click();
        // A single click settles the result of the page itself, so confirming closes the dialog
        // and the page behind it.
        QVERIFY(testsupport::waitForSettled(m_world->lastResult));
        QCOMPARE(m_world->lastResult.result()->toMap(), (QVariantMap{{"result", true}, {"notebookName", QStringLiteral("新名")}}));
    }

    void backGivesNoResult()
    {
        auto *view = openPage();
        QVERIFY(view);
        m_world->navigator->pop();
        QVERIFY(testsupport::waitForSettled(m_world->lastResult));
        // Nothing was saved, so the result is an invalid QVariant and not a map with result set to
        // false.
        QVERIFY(!m_world->lastResult.result()->isValid());
    }

    // Whatever way the learner leaves, work that reached the server reaches the notebook page.
    void leavingAfterASaveReportsIt_data()
    {
        QTest::addColumn<bool>("addFails");
        QTest::addColumn<bool>("closeDialogBeside");
        QTest::newRow("dialog closed beside, then back") << false << true;
        QTest::newRow("back over the open dialog") << false << false;
        // The rename reached the server before the add failed, so the new name has to be reported
        // although no word was added. The second flag is not looked at in this case.
        QTest::newRow("rename kept, add failed") << true << false;
    }
    void leavingAfterASaveReportsIt()
    {
        QFETCH(bool, addFails);
        QFETCH(bool, closeDialogBeside);
        if (addFails)
            m_world->server->route(kAdd, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("添加出错")));
        auto *view = openPage();
        QVERIFY(view);
        view->nameField()->setText(QStringLiteral("新名"));
        view->wordBox()->setPlainText(QStringLiteral("cat"));
        view->save();
        if (addFails) {
            // With the add failing no dialog opens, so the end of the save is told by the request
            // and by the loading overlay going away.
            QTRY_COMPARE(m_world->server->count(kAdd), 1);
            QTRY_VERIFY(!core::LoadingManager::isShowing());
        } else {
            QTRY_VERIFY(m_world->top()->findChild<QPushButton *>(QStringLiteral("resultConfirm")));
            if (closeDialogBeside) {
                // A point in the corner, beside the dialog's card, where a tap closes the dialog
                // without confirming.
                QTest::mouseClick(m_world->top(), Qt::LeftButton, {}, QPoint(3, 3));
                QTRY_VERIFY(!m_world->top()->findChild<QPushButton *>(QStringLiteral("resultConfirm")));
            }
        }
        // Back: the dialog (when still open) goes first, then the page.
        const auto holdsPage = [view](core::Route *route) { return route->widget() == view || route->widget()->isAncestorOf(view); };
        // Stops with the page on top: an open dialog is taken away, otherwise nothing is popped.
        // The predicate accepts the view or a parent of it, because a route may wrap its page in
        // another widget.
        m_world->navigator->popUntil(holdsPage);
        QVERIFY(holdsPage(m_world->navigator->topRoute()));
        m_world->navigator->pop();
        QVERIFY(testsupport::waitForSettled(m_world->lastResult));
        // The same map as after confirming, so the notebook page need not know in which way the
        // learner left.
        QCOMPARE(m_world->lastResult.result()->toMap(), (QVariantMap{{"result", true}, {"notebookName", QStringLiteral("新名")}}));
    }

    void photosAreScaledToAtMost1024_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("scaled");
        // The longer side comes down to 1024 and the other follows in proportion: 3000 * 1024 /
        // 4000 = 768.
        QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(1024, 768);
        QTest::newRow("1024 square kept") << QSize(1024, 1024) << QSize(1024, 1024);
        // 10 * 1024 / 1025 is about 9.99 and must give 10; cutting off the fraction would make the
        // picture 9 high.
        QTest::newRow("1025x10") << QSize(1025, 10) << QSize(1024, 10);
        QTest::newRow("portrait 1500x3000") << QSize(1500, 3000) << QSize(512, 1024);
        // Pictures below the limit are left as they are, never enlarged.
        QTest::newRow("small") << QSize(300, 200) << QSize(300, 200);
    }

    void photosAreScaledToAtMost1024()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, scaled);
        QCOMPARE(WordsAddController::scaledSize(size), scaled);
    }

    void qualityFallsByTenDownTo20()
    {
        QList<int> tried;
        // Always one byte over 1,048,576, so no quality is ever good enough and the loop has to
        // run to its end.
        const auto big = [&](const QImage &, int quality) -> std::optional<QByteArray> {
            tried << quality;
            return QByteArray(1'048'577, 'x');
        };
        const auto encoded = WordsAddController::compress(QImage(QSize(10, 10), QImage::Format_RGB32), big);
        QCOMPARE(tried, QList<int>({90, 80, 70, 60, 50, 40, 30, 20}));
        // The last attempt is returned even though it is still too large; compressing gives up at
        // 20 but does not fail.
        QCOMPARE(encoded->quality, 20);
        tried.clear();
        const auto fits = [&](const QImage &, int quality) -> std::optional<QByteArray> {
            tried << quality;
            // Exactly 1,048,576 bytes at quality 70 and far more at any other. 90 and 80 are
            // turned down and 70 is taken, which shows that the limit itself still fits.
            return QByteArray(quality == 70 ? 1'048'576 : 2'000'000, 'x');
        };
        QCOMPARE(WordsAddController::compress(QImage(QSize(10, 10), QImage::Format_RGB32), fits)->quality, 70);
    }

    void recognisedWordsAreAppended_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("recognised");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty box") << "" << "apple" << "apple";
        QTest::newRow("ends with a break") << "cat\n" << "apple" << "cat\napple";
        QTest::newRow("no break") << "cat" << "apple" << "cat\napple";
        // The line break is added before it is known to be of use: a box with text gets one even
        // when nothing was recognised, while an empty box stays empty.
        QTest::newRow("nothing recognised, no break") << "cat" << "" << "cat\n";
        QTest::newRow("nothing recognised, empty box") << "" << "" << "";
    }

    void recognisedWordsAreAppended()
    {
        QFETCH(QString, box);
        QFETCH(QString, recognised);
        QFETCH(QString, result);
        QCOMPARE(WordsAddController::appendRecognised(box, recognised), result);
    }

    void aPhotoIsRecognisedIntoTheBox()
    {
        auto *view = openPage();
        QVERIFY(view);
        view->wordBox()->setPlainText(QStringLiteral("cat"));
        const QString picked = photo(QSize(2000, 1000));
        // Awaits the whole way from the file to the text box; the longer limit leaves time for
        // decoding and encoding the picture.
        QVERIFY(testsupport::waitForSettled(view->controller()->analysisImage(picked), 5000));
        // The answer's two words go in one to a line, below what had been typed.
        QCOMPARE(view->wordBox()->toPlainText(), QStringLiteral("cat\napple\npear"));
        const QImage written(picked + kCompressedSuffix);
        // 2000x1000 is halved to fit 1024, to 1024x512. The smaller picture lies beside the photo
        // under the photo's name plus the suffix.
        QCOMPARE(written.size(), QSize(1024, 512));
        QVERIFY(!core::LoadingManager::isShowing());
    }

    void aTaggedPhotoIsTurnedUpright()
    {
        // A JPEG 40x20 whose orientation tag (6: turn by 90°) makes it stand 20x40.
        QImage image(QSize(40, 20), QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer plain(&jpeg);
        plain.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&plain, "JPG", 90));
        // The length is given because the literal contains zero bytes; without it the QByteArray
        // would end at the first one.
        const QByteArray exif = QByteArray("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
        QByteArray app1("\xff\xe1", 2);
        // A JPEG segment's length counts its own two bytes and is written high byte first: 32 + 2
        // = 34 gives the bytes 0x00 and 0x22.
        app1.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff)).append(exif);
        // Offset 2 lies right behind the start marker that opens every JPEG, so the segment comes
        // before the picture's other data.
        jpeg.insert(2, app1);
        const QString picked = m_dir.filePath(QStringLiteral("tagged.jpg"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        QList<QSize> sizes;
        // Notes the size of the picture it is given, then encodes it for real, so the steps that
        // follow get usable bytes.
        WordsAddController::setEncoder([&](const QImage &upright, int quality) -> std::optional<QByteArray> {
            sizes << upright.size();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            upright.save(&buffer, "JPG", quality);
            return bytes;
        });
        auto *view = openPage();
        QVERIFY(view);
        QVERIFY(testsupport::waitForSettled(view->controller()->analysisImage(picked), 5000));
        if (QImageReader(picked).transformation() == QImageIOHandler::TransformationNone)
            QSKIP("this Qt writes no orientation tag into JPEG files");
        // One entry with the sides swapped: the picture was already upright when it reached the
        // encoder, and the first quality tried was small enough.
        QCOMPARE(sizes, QList<QSize>{QSize(20, 40)});
    }

    void recognitionFailuresLeaveTheBox_data()
    {
        QTest::addColumn<bool>("failToken");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("toast");
        QTest::newRow("token refused") << true << false << "cat" << QString();
        // Here an empty recognition is still appended, which leaves a line break behind "cat"; a
        // refused token ends the work before the box is touched.
        QTest::newRow("file over 7 MB") << false << true << "cat\n" << QStringLiteral("文件超过7M");
    }

    void recognitionFailuresLeaveTheBox()
    {
        QFETCH(bool, failToken);
        QFETCH(bool, tooLarge);
        QFETCH(QString, box);
        QFETCH(QString, toast);
        m_speech->failToken = failToken;
        // 7 * 1,048,576 = 7,340,032, so these bytes are one over the limit at every quality the
        // compression tries.
        if (tooLarge)
            WordsAddController::setEncoder([](const QImage &, int) -> std::optional<QByteArray> { return QByteArray(7'340'033, 'x'); });
        auto *view = openPage();
        QVERIFY(view);
        view->wordBox()->setPlainText(QStringLiteral("cat"));
        // The outcome is not checked, as the box, the toast and the overlay tell what the learner
        // would see.
        testsupport::waitForSettled(view->controller()->analysisImage(photo(QSize(50, 50))), 5000);
        QTest::qWait(50);
        QCOMPARE(view->wordBox()->toPlainText(), box);
        QVERIFY(!core::LoadingManager::isShowing());
        // Both failures happen before the picture is sent, so the recognition server must not hear
        // of them.
        QCOMPARE(m_bot->count(kBot), 0);
        if (!toast.isEmpty())
            QVERIFY(m_world->toasts.contains(toast));
    }

    void closingThePageDuringRecognitionRemovesTheOverlay()
    {
        // Held for 500 ms so that the page can be closed while the answer is still on its way.
        m_bot->route(kBot, FakeReply::json(botAnswer({"late"})).withDelay(500));
        auto *view = openPage();
        QVERIFY(view);
        QPointer<WordsAddView> guard(view);
        // The second argument tells whether the page is still there to be written to. The QPointer
        // turns null when the view is deleted, so the check also works after that.
        view->controller()->analysisImage(photo(QSize(60, 60)), [guard]() { return guard && guard->isVisible(); });
        QVERIFY(core::LoadingManager::isShowing());
        m_world->navigator->pop();
        QVERIFY(QTest::qWaitFor([]() { return !core::LoadingManager::isShowing(); }, 2000));
        // Longer than the 500 ms hold, so the answer has arrived by the time the overlay is looked
        // for again.
        QTest::qWait(700); // the late answer touches nothing
        QVERIFY(!core::LoadingManager::isShowing());
    }

    // The compressed copy normally lies beside the photo; a folder that cannot be written to sends
    // it to the private cache.
    void compressedFileGoesToTheCacheWhenTheFolderIsReadOnly()
    {
        const QString picked = photo(QSize(10, 10), QStringLiteral("ro.png"));
        QCOMPARE(WordsAddController::compressedFileFor(picked), picked + kCompressedSuffix);
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString target = WordsAddController::compressedFileFor(picked);
        // Given back before any check, because a failing QVERIFY would leave the function and the
        // later tests need to write to this folder.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (QFileInfo(m_dir.path()).isWritable() && target == picked + kCompressedSuffix)
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(target.startsWith(media::MediaDirectories::privateCache()));
        // The ending is compared and not the whole path, so the cache may put something of its own
        // before the file name.
        QVERIFY(target.endsWith(QStringLiteral("ro.png") + kCompressedSuffix));
    }

    void cameraWithoutPictureSuggestsTheLibrary()
    {
        // The picker answers at once with no path, as when the camera is closed without taking a
        // picture.
        WordsAddView::setPicker([](QWidget *, WordsPhotoSource) { return core::Future<std::optional<QString>>::resolved(std::nullopt); });
        auto *view = openPage();
        QVERIFY(view);
        view->_selectCamera();
        // Either message will do; the test does not settle which of the two an empty camera answer
        // leads to.
        QVERIFY(QTest::qWaitFor([this]() {
            return m_world->toasts.contains(kCameraMissingText) || m_world->toasts.contains(QStringLiteral("权限不足"));
        }, 3000));
    }

    void snapshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << notetest::kLandscape;
        QTest::newRow("portrait") << notetest::kPortrait;
    }

    void snapshots()
    {
        QFETCH(QSize, size);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        m_world->resize(size);
        auto *view = openPage(m_world->coverUrl());
        QVERIFY(view);
        // The longest texts on hand go into both fields, so the pictures show how the page copes
        // with them in each layout.
        view->nameField()->setText(testsupport::kLongName);
        view->wordBox()->setPlainText(QStringList{QStringLiteral("apple"), testsupport::kLongWord, testsupport::kLongPhrase,
                                                  testsupport::kLongChineseTitle + testsupport::kLongWord}
                                          .join(QLatin1Char('\n')));
        m_world->snapshot(QStringLiteral("notebook_add_words_") + layout);
        // The callback does nothing, as the sheet is opened for its picture only. It is popped
        // afterwards so that it does not lie under the result dialog in the last one.
        core::CustomCoverPopView::show(view, [](int) {});
        m_world->snapshot(QStringLiteral("notebook_add_words_photo_source_") + layout);
        m_world->navigator->pop();
        QTest::qWait(30);
        // Opens the dialog straight from a made-up answer without a save, and with a zero among
        // its counts.
        view->_showImportantResult(AddResult::fromJson(Json{{"successNum", 0}, {"notFindNum", 4}, {"haveNum", 1}}));
        m_world->snapshot(QStringLiteral("notebook_add_words_result_") + layout);
    }
};

QTEST_MAIN(WordsAddTest)
#include "tst_words_add.moc"
