/*
 * Drives the sheet that adds a word to a notebook with real mouse clicks against a fake server,
 * and checks what it shows, sends and reports back. openSheet() routes the notebook list, shows
 * the sheet for word 77, "borrow", and collects the callback's values in m_results. A test then
 * taps a row or the area beside the panel and waits for the sheet to go, for a toast or for a
 * result. Replies for a change are routed before the tap that asks for them. The World made in
 * init() holds the server, the navigator and the toasts that the checks read.
 */
#include "NotebookTestSupport.h"

#include "common/interaction/AddWordToNoteController.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/word/AddWordToNoteDialog.h"

#include <QLabel>

using interaction::AddWordToNoteDialog;
using notetest::FakeReply;
using notetest::Json;

namespace {

const QString kBooks = QStringLiteral("/userSelfBook/getUserWordsBookList");

// Pill texts come first and icon file names after them, so the order of the result does not depend
// on the row's layout. A row without a mark gives an empty list.
QStringList marksOf(QWidget *row)
{
    QStringList marks;
    for (auto *label : row->findChildren<QLabel *>())
        if (label->text() == interaction::kCollectedPillText)
            marks << label->text();
    // The filter lets both collect.svg and collect_not.svg through; keeping the part after the
    // last slash is what lets the tests tell the two apart.
    for (auto *icon : row->findChildren<core::AssetIconView *>())
        if (icon->assetPath().contains(QStringLiteral("collect")))
            marks << icon->assetPath().section(QLatin1Char('/'), -1);
    return marks;
}

} // namespace

class NoteSheetTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<notetest::World> m_world;
    // The callback's values in order of arrival. A list, not a flag, tells no call from a call
    // with false, and one call from two.
    QList<bool> m_results;

    // With nullopt the route for the list is left as the caller set it, which the empty, failed
    // and delayed cases rely on. The callback captures the test object and not the sheet, so it
    // can still record a result after the sheet has closed.
    AddWordToNoteDialog *openSheet(const std::optional<Json> &books, bool waitForRows = true)
    {
        if (books)
            m_world->server->route(kBooks, FakeReply::envelope(*books));
        auto *sheet = AddWordToNoteDialog::show(m_world->navigator->topRoute()->widget(), 77, QStringLiteral("borrow"),
                                                [this](bool still) { m_results << still; });
        // Both list and empty end this wait, so a failed load ends it too. A timeout is not
        // reported here; it shows in the caller's own checks of content or rows.
        if (waitForRows)
            (void)QTest::qWaitFor([sheet]() { return sheet->content() != AddWordToNoteDialog::Content::loading; }, 3000);
        // Lets the event loop run a little longer, so that layout work still pending can finish
        // before callers measure the sheet or click a row.
        QTest::qWait(30);
        return sheet;
    }

    // Searches the widget tree on each call, so it can be asked after the sheet is destroyed, when
    // the pointer from openSheet() must no longer be used.
    bool sheetOpen() const { return m_world->top()->findChild<AddWordToNoteDialog *>() != nullptr; }

    void tap(QWidget *row) { QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center()); }

private slots:
    // Qt Test runs this before each test function and before each data row, so no route, request
    // count or result carries over.
    void init()
    {
        m_world = std::make_unique<notetest::World>();
        m_results.clear();
    }
    // Destroys the old world before the next init(); otherwise make_unique would build the new one
    // while the old one still stands.
    void cleanup() { m_world.reset(); }

    // The has-word argument is true, then false, then left out twice. True gives pill and icon,
    // false the "not collected" icon alone, and a notebook that says nothing gets no mark at all.
    void rowsShowNameCountAndMark()
    {
        const QString cover = m_world->coverUrl();
        auto *sheet = openSheet(Json::array({notetest::withCover(notetest::notebook(0, "默认生词本", 5, true), cover),
                                             notetest::withCover(notetest::notebook(3, testsupport::kLongChineseTitle, std::nullopt, false), cover),
                                             notetest::withCover(notetest::notebook(4, testsupport::kLongWord, 2), cover),
                                             notetest::withCover(notetest::notebook(5, testsupport::kLongName, 123456), cover)}));
        QCOMPARE(sheet->content(), AddWordToNoteDialog::Content::list);
        QCOMPARE(sheet->rows().size(), 4);
        QCOMPARE(marksOf(sheet->rows().at(0)), QStringList({"已收藏", "collect.svg"}));
        QCOMPARE(marksOf(sheet->rows().at(1)), QStringList{"collect_not.svg"});
        QCOMPARE(marksOf(sheet->rows().at(2)), QStringList{});
        // Row 1 was built with nullopt as its word count, which has to read as zero words and not
        // as a blank.
        const auto labels = sheet->rows().at(1)->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == "共0词"; }));
        QCOMPARE(m_world->server->last(kBooks).queryValue("wordId"), QStringLiteral("77"));
        m_world->snapshot(QStringLiteral("notebook_sheet_list_landscape"));
    }

    // An own notebook's cover takes the window's scale as the default notebook's cover on the
    // list page does (98 by 130 at 1280x800), not a fixed 68 by 90.
    void coversScaleWithTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design size") << QSize(834, 556);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("portrait 390x844") << QSize(390, 844);
    }
    void coversScaleWithTheWindow()
    {
        // The window gets its size before the sheet opens, and the expected size is taken from r()
        // afterwards, so both belong to the same scale.
        QFETCH(QSize, window);
        m_world->resize(window);
        auto *sheet = openSheet(Json::array({notetest::withCover(notetest::notebook(3, "旅行", 12), m_world->coverUrl())}));
        QCOMPARE(sheet->rows().size(), 1);
        auto *cover = sheet->rows().at(0)->findChild<core::CustomNetworkImage *>();
        QVERIFY(cover);
        const QSizeF expected(core::SizeExtension::r(68), core::SizeExtension::r(90));
        // Retried because the cover may get its final size some time after the rows appear. One
        // pixel of difference is allowed, as widget sizes are whole numbers and r() may give a
        // fraction.
        QTRY_VERIFY2(std::abs(cover->width() - expected.width()) <= 1 && std::abs(cover->height() - expected.height()) <= 1,
                     qPrintable(QStringLiteral("cover %1x%2, the window's scale gives %3x%4")
                                    .arg(cover->width()).arg(cover->height())
                                    .arg(expected.width()).arg(expected.height())));
    }

    // Book id 0 goes to the new-word addresses with the word's id alone; id 9 goes to the
    // self-book addresses with the book's id as well. Adding to an own notebook sends the word's
    // text, while removing from it sends the word's id.
    void aTapSendsTheRequestOfItsRowKind_data()
    {
        QTest::addColumn<int>("bookId");
        QTest::addColumn<bool>("hasWord");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("default, add") << 0 << false << "/user-new-word/addNewWord" << Json{{"wordsBasicId", 77}}
                                      << interaction::kAddedToNoteText;
        QTest::newRow("default, remove") << 0 << true << "/user-new-word/cancelNewWord" << Json{{"wordsBasicId", 77}}
                                         << interaction::kRemovedFromNoteText;
        QTest::newRow("own, add by text") << 9 << false << "/userSelfBook/addSelfBookWords"
                                          << Json{{"bookId", 9}, {"wordsName", "borrow"}} << interaction::kAddedToNoteText;
        QTest::newRow("own, remove by id") << 9 << true << "/userSelfBook/removeSelfBookWords"
                                           << Json{{"bookId", 9}, {"wordsBasicId", 77}} << interaction::kRemovedFromNoteText;
    }

    void aTapSendsTheRequestOfItsRowKind()
    {
        QFETCH(int, bookId);
        QFETCH(bool, hasWord);
        QFETCH(QString, path);
        QFETCH(Json, body);
        QFETCH(QString, toast);
        // Adding to an own notebook is answered with a tally and the other changes with plain
        // true. The tally has to report a success: with successNum 0 the sheet treats the change
        // as failed, as aRefusedChangeKeepsTheSheet() checks.
        m_world->server->route(path, FakeReply::envelope(path.contains("addSelfBookWords") ? Json{{"successNum", 1}} : Json(true)));
        auto *sheet = openSheet(Json::array({notetest::notebook(bookId, "本", 1, hasWord)}));
        tap(sheet->rows().at(0));
        QVERIFY(QTest::qWaitFor([this]() { return !sheetOpen(); }, 3000));
        QCOMPARE(m_world->server->count(path), 1);
        // Comparing the dumped text checks keys and value types together: an extra key fails, and
        // so does "77" in place of 77.
        QCOMPARE(m_world->server->last(path).json().dump(), body.dump());
        QCOMPARE(m_world->toasts, QStringList{toast});
    }

    // The result says whether some notebook still holds the word after the change. With {true,
    // true} and row 1 tapped, the word leaves book 2 but stays in book 0, so it is true; with
    // {true, false} and row 0 tapped nothing holds it, so it is false.
    void resultTellsWhetherTheWordStaysCollected_data()
    {
        QTest::addColumn<QList<bool>>("holds");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("expected");
        QTest::newRow("in none, added") << QList<bool>{false, false} << 0 << true;
        QTest::newRow("only in the tapped one") << QList<bool>{true, false} << 0 << false;
        QTest::newRow("in two, one removed") << QList<bool>{true, true} << 1 << true;
    }

    void resultTellsWhetherTheWordStaysCollected()
    {
        QFETCH(QList<bool>, holds);
        QFETCH(int, tapped);
        QFETCH(bool, expected);
        m_world->server->route(QStringLiteral("/user-new-word/addNewWord"), FakeReply::envelope(Json(true)));
        m_world->server->route(QStringLiteral("/user-new-word/cancelNewWord"), FakeReply::envelope(Json(true)));
        m_world->server->route(QStringLiteral("/userSelfBook/removeSelfBookWords"), FakeReply::envelope(Json("ok")));
        auto *sheet = openSheet(Json::array({notetest::notebook(0, "默认", 1, holds[0]), notetest::notebook(2, "二", 1, holds[1])}));
        tap(sheet->rows().at(tapped));
        QVERIFY(QTest::qWaitFor([this]() { return !m_results.isEmpty(); }, 3000));
        QCOMPARE(m_results, QList<bool>{expected});
        QVERIFY(!sheetOpen());
    }

    void aRefusedChangeKeepsTheSheet_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server refusal") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("操作太频繁"))
                                        << QStringLiteral("操作太频繁");
        QTest::newRow("network failure") << FakeReply::dropConnection() << interaction::kNoteNetworkFailedText;
        // The envelope itself reports success here; the change counts as refused because
        // successNum is 0.
        QTest::newRow("word not found") << FakeReply::envelope(Json{{"successNum", 0}, {"notFindNum", 1}})
                                        << interaction::kAddToNoteFailedText;
    }

    void aRefusedChangeKeepsTheSheet()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        m_world->server->route(QStringLiteral("/userSelfBook/addSelfBookWords"), reply);
        auto *sheet = openSheet(Json::array({notetest::notebook(5, "本", 1, false)}));
        tap(sheet->rows().at(0));
        QVERIFY(m_world->toastShown(toast));
        // The toast is already up, so this pause gives a wrongly sent result or a wrongly closing
        // sheet time to appear before the checks that neither happened.
        QTest::qWait(100);
        QVERIFY(m_results.isEmpty());
        QVERIFY(sheetOpen());
        QVERIFY(!m_world->toasts.contains(interaction::kAddedToNoteText));
        QCOMPARE(marksOf(sheet->rows().at(0)), QStringList{"collect_not.svg"});
        QVERIFY(!sheet->controller()->isChanging());
    }

    void tapsDuringAChangeAreIgnored()
    {
        // The 300 ms delay keeps the first change open while the second tap arrives.
        m_world->server->route(QStringLiteral("/user-new-word/addNewWord"), FakeReply::envelope(Json(true)).withDelay(300));
        auto *sheet = openSheet(Json::array({notetest::notebook(0, "默认", 1, false)}));
        tap(sheet->rows().at(0));
        tap(sheet->rows().at(0));
        QVERIFY(QTest::qWaitFor([this]() { return !m_results.isEmpty(); }, 3000));
        // A second request or result would come after the first one, so the counts are read only
        // after this pause.
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(QStringLiteral("/user-new-word/addNewWord")), 1);
        QCOMPARE(m_results.size(), 1);
    }

    // While a change is out the sheet shows it; closing the sheet then does not lose it.
    void aChangeOutlivesTheSheet_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QList<bool>>("results");
        QTest::newRow("accepted") << FakeReply::envelope(Json(true)) << interaction::kAddedToNoteText << QList<bool>{true};
        QTest::newRow("refused") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("操作太频繁"))
                                 << QStringLiteral("操作太频繁") << QList<bool>{};
    }
    void aChangeOutlivesTheSheet()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        QFETCH(QList<bool>, results);
        const QString add = QStringLiteral("/user-new-word/addNewWord");
        // The held reply keeps the change open for as long as the test needs; release() further
        // down answers it with the row's own reply.
        m_world->server->route(add, FakeReply::envelope(Json(true)).held());
        auto *sheet = openSheet(Json::array({notetest::withCover(notetest::notebook(0, "默认", 1, false), m_world->coverUrl())}));
        QVERIFY(!sheet->showsBusy());
        tap(sheet->rows().at(0));
        // Once the server holds the request, the change is surely out, so the busy state can be
        // checked without a race.
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QVERIFY(sheet->showsBusy());
        m_world->snapshot(QStringLiteral("notebook_sheet_busy_landscape"));
        QWidget *barrier = sheet->parentWidget();
        // The panel stands at the bottom and takes 80 % of a landscape window, so a point 5 pixels
        // from the top hits the barrier and not the panel.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(barrier->width() / 2, 5));
        QTRY_VERIFY(!sheetOpen());
        // Closing the sheet reports nothing by itself; the result waits for the server's answer.
        QVERIFY(m_results.isEmpty());
        QVERIFY(m_world->server->release(reply));
        QVERIFY(m_world->toastShown(toast));
        // Sizes first: Qt 6.4 compares two empty lists with memcmp even when one holds no
        // buffer at all (a null pointer), which the sanitized build stops on.
        QTRY_COMPARE(m_results.size(), results.size());
        if (!results.isEmpty())
            QCOMPARE(m_results, results);
        QCOMPARE(m_world->server->count(add), 1);
    }

    // A failed load ends in the same empty content as an empty list; the sheet has no separate
    // error state in these checks.
    void emptyOrFailedListShowsNoNotebook_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("empty") << FakeReply::envelope(Json::array());
        QTest::newRow("failed") << FakeReply::withStatus(500);
    }

    void emptyOrFailedListShowsNoNotebook()
    {
        QFETCH(FakeReply, reply);
        m_world->server->route(kBooks, reply);
        auto *sheet = openSheet(std::nullopt);
        QCOMPARE(sheet->content(), AddWordToNoteDialog::Content::empty);
        QVERIFY(sheet->rows().isEmpty());
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("empty"))
            m_world->snapshot(QStringLiteral("notebook_sheet_empty_landscape"));
    }

    // The 400 ms delay outlasts the 30 ms pause in openSheet(), so the sheet is still loading when
    // it is checked. The 500 ms wait at the end outlasts the delay in turn, so the answer arrives
    // with the sheet already gone.
    void loadingShowsTheIndicatorAndATapBesideCloses()
    {
        m_world->server->route(kBooks, FakeReply::envelope(Json::array({notetest::notebook(0, "默认")})).withDelay(400));
        auto *sheet = openSheet(std::nullopt, false);
        QCOMPARE(sheet->content(), AddWordToNoteDialog::Content::loading);
        m_world->snapshot(QStringLiteral("notebook_sheet_loading_landscape"));
        QWidget *barrier = sheet->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(barrier->width() / 2, 5));
        QVERIFY(QTest::qWaitFor([this]() { return !sheetOpen(); }, 2000));
        QTest::qWait(500); // the late answer is dropped
        QVERIFY(m_results.isEmpty());
    }

    void panelTakesItsShareOfTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("height");
        // 556 * 0.8 is 444.8 and rounds to 445; 812 * 0.6 is 487.2 and rounds to 487. The written
        // heights have to match those of kLandscape and kPortrait.
        QTest::newRow("landscape 80 %") << notetest::kLandscape << qRound(556 * 0.8);
        QTest::newRow("portrait 60 %") << notetest::kPortrait << qRound(812 * 0.6);
    }

    void panelTakesItsShareOfTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, height);
        m_world->resize(size);
        const QString cover = m_world->coverUrl();
        auto *sheet = openSheet(Json::array({notetest::withCover(notetest::notebook(0, "默认生词本", 5, true), cover),
                                             notetest::withCover(notetest::notebook(3, testsupport::kLongChineseTitle, 1, false), cover),
                                             notetest::withCover(notetest::notebook(4, testsupport::kLongName, 123456, true), cover)}));
        QCOMPARE(sheet->height(), height);
        QCOMPARE(sheet->width(), size.width());
        // QRect::bottom() is top + height - 1, so a panel that touches the lower edge of an 812
        // pixel high window has its bottom at 811.
        QCOMPARE(sheet->geometry().bottom(), size.height() - 1);
        m_world->snapshot(size == notetest::kPortrait ? QStringLiteral("notebook_sheet_list_portrait")
                                                      : QStringLiteral("notebook_sheet_tall_landscape"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include has to follow because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(NoteSheetTest)
#include "tst_note_sheet.moc"
