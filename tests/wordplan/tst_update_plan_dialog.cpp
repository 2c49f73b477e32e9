// The plan update dialog and its logic against the loopback server: the checks before it
// opens, the preselected option and the wheel's index arithmetic, saving, clearing, one dialog
// at a time, and failures.
#include "WordPlanTestSupport.h"

#include "page/bookshelf/update_plan_logic/UpdatePlanDialog.h"
#include "widget/dialog/DialogRoute.h"

#include <QLabel>
#include <QPointer>
#include <QWheelEvent>

using namespace notebook;
using plantest::FakeReply;
using plantest::Json;

namespace {

// Asked before the dialog opens. A count of 0 on this path shows that the checks stopped an
// opening before it reached the server.
const QString kOptions = QStringLiteral("/homePlan/selectBookPlanSettingInfo");
const QString kSave = QStringLiteral("/homePlan/operateBookPlanInfo");
const QString kReset = QStringLiteral("/homePlan/resetBookPlanInfo");

// Passing std::nullopt gives a plan that exists but has no id, which the dialog must refuse just
// like no plan at all.
HomeTodayPlanBookInfoBean todayPlan(std::optional<qint64> planId = 3)
{
    HomeTodayPlanBookInfoBean bean;
    bean.planId = planId;
    return bean;
}

// Book id 9 is what the request bodies in these tests are compared with.
LoginPlanBookInfoBean planBook()
{
    LoginPlanBookInfoBean bean;
    bean.bookId = 9;
    bean.bookName = testsupport::kLongChineseTitle; // the dialog shows the longest names
    return bean;
}

} // namespace

// Lets the two optional types be used as test data columns. The macro has to stand outside any
// namespace and ahead of the first use of the type.
Q_DECLARE_METATYPE(std::optional<HomeTodayPlanBookInfoBean>)
Q_DECLARE_METATYPE(std::optional<LoginPlanBookInfoBean>)

class UpdatePlanDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<plantest::World> m_world;
    // Created in init() and handed to the controller registry, then removed there in cleanup().
    // The fixture must not delete it.
    UpdatePlanLogic *m_logic = nullptr;
    // How often the dialog called back for a reload. It goes up after a save or a clearing that
    // worked, and stays at 0 after a failure or a dismissal.
    int m_reloads = 0;
    // The page under the dialog and the context it is opened from.
    QWidget *m_host = nullptr;

    // Calls the real entry point with the logic's own open flag, index and scroll controller, so
    // the tests can read from m_logic what the dialog does. The returned future settles when the
    // dialog has closed, or when nothing was opened.
    core::Future<void> open(std::optional<HomeTodayPlanBookInfoBean> today = todayPlan(),
                            std::optional<LoginPlanBookInfoBean> book = planBook())
    {
        return showUpdatePlanDialog(
            m_host, today, book,
            [this]() {
                // The returned future is already resolved, so nothing has to wait for the reload.
                ++m_reloads;
                return core::Future<void>::resolved();
            },
            m_logic->dialogOpen, m_logic->selectedIndex, *m_logic, m_logic->wheelScrollViewController);
    }

    // Looks through all routes and not just the top one, because another dialog may lie above the
    // plan dialog.
    int dialogCount() const
    {
        int count = 0;
        for (core::Route *route : m_world->navigator->routes())
            if (route->name() == kUpdatePlanRouteName)
                ++count;
        return count;
    }
    // Null while no plan dialog is open or its route has no widget yet. Callers use opened()
    // first.
    UpdatePlanDialogView *dialog() const
    {
        for (core::Route *route : m_world->navigator->routes())
            if (route->name() == kUpdatePlanRouteName && route->widget())
                return route->widget()->findChild<UpdatePlanDialogView *>();
        return nullptr;
    }
    void serveOptions(const Json &options)
    {
        m_world->server->route(kOptions, FakeReply::envelope(options));
    }
    // Waits in two steps of up to 3 seconds each: first for the dialog to exist, then for it to be
    // visible. The second step uses dialog() without a null check and relies on the first.
    bool opened()
    {
        return QTest::qWaitFor([this]() { return dialog() != nullptr; }, 3000) && QTest::qWaitFor([this]() {
                   return dialog()->isVisible();
               }, 3000);
    }
    // Searches the top route, so the confirmation has to be the topmost dialog. Hidden buttons of
    // the same name are passed over.
    QPushButton *confirmButton(const QString &name) const
    {
        for (auto *button : m_world->navigator->topRoute()->widget()->findChildren<QPushButton *>(name))
            if (button->isVisible())
                return button;
        return nullptr;
    }

private slots:
    void init()
    {
        m_world = std::make_unique<plantest::World>();
        m_logic = core::ControllerRegistry::instance().put(new UpdatePlanLogic, {}, true);
        m_reloads = 0;
        m_host = new QWidget;
        core::RouteUtils::push(m_world->top(), m_host);
        QTest::qWait(30);
        // Saving and clearing succeed by default, with an empty answer. A test that needs a
        // refusal routes the same path again.
        m_world->server->route(kSave, FakeReply::envelope(Json(nullptr)));
        m_world->server->route(kReset, FakeReply::envelope(Json(nullptr)));
    }
    void cleanup()
    {
        // The world goes first, since its dialog still uses the logic. Pending events are handled
        // last, so that they do not run into the next test.
        m_world.reset();
        core::ControllerRegistry::instance().remove<UpdatePlanLogic>({}, true);
        QCoreApplication::processEvents();
    }

    void nothingOpensWithoutAPlan_data()
    {
        QTest::addColumn<std::optional<HomeTodayPlanBookInfoBean>>("today");
        QTest::addColumn<std::optional<LoginPlanBookInfoBean>>("book");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no today's plan") << std::optional<HomeTodayPlanBookInfoBean>() << std::optional(planBook())
                                         << kPlanMissingText;
        QTest::newRow("no plan id") << std::optional(todayPlan(std::nullopt)) << std::optional(planBook()) << kPlanMissingText;
        QTest::newRow("no plan book") << std::optional(todayPlan()) << std::optional<LoginPlanBookInfoBean>() << kPlanMissingText;
        // An empty toast column means that the toast is not checked. It does not claim that none
        // was shown.
        QTest::newRow("a plan book without id") << std::optional(todayPlan()) << std::optional(LoginPlanBookInfoBean{})
                                                << QString();
    }
    void nothingOpensWithoutAPlan()
    {
        QFETCH(std::optional<HomeTodayPlanBookInfoBean>, today);
        QFETCH(std::optional<LoginPlanBookInfoBean>, book);
        QFETCH(QString, toast);
        // The options could be loaded here, so if no dialog opens it is because of the checks and
        // not because of the server.
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        // The future has to settle even though nothing opened, or a caller waiting for it would
        // hang.
        QVERIFY(testsupport::waitForSettled(open(today, book)));
        if (!toast.isEmpty())
            QVERIFY(m_world->toastShown(toast));
        QTest::qWait(50);
        // The refusal comes before the request, not after its answer.
        QCOMPARE(m_world->server->count(kOptions), 0);
        QCOMPARE(dialogCount(), 0);
    }

    void notLoggedInShowsTheLoginPromptOnly()
    {
        m_world->loggedIn = false;
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        QVERIFY(testsupport::waitForSettled(open()));
        QTest::qWait(50);
        QCOMPARE(m_world->server->count(kOptions), 0);
        QCOMPARE(dialogCount(), 0);
        // The login prompt takes the place of a toast. Both together would tell the learner the
        // same thing twice.
        QVERIFY(m_world->toasts.isEmpty());
        bool prompt = false;
        for (auto *label : m_world->navigator->topRoute()->widget()->findChildren<QLabel *>())
            prompt = prompt || label->text() == core::kLoginDialogTitle;
        QVERIFY(prompt);
    }

    void savesTheCentredOption()
    {
        // Three options of two numbers each, with index 1 preselected, which is {20, 15}.
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30}), Json::array({20, 15}), Json::array({30, 10})})},
                          {"defaultNumIndex", 1}});
        auto done = open();
        QVERIFY(opened());
        QCOMPARE(m_world->server->last(kOptions).json().dump(), Json({{"bookId", 9}}).dump());
        QTRY_COMPARE(m_logic->selectedIndex(), 1);
        // Index 1 times the row height of 50 gives offset 50, which puts that row in the centre.
        QCOMPARE(m_logic->wheelScrollViewController->offset(), 50.0);
        QVERIFY(m_logic->dialogOpen());
        // The highlight is read from a property on the row. It may follow the index a little
        // later, hence the wait.
        QTRY_VERIFY(dialog()->wheel()->rows().at(1)->property("selectedRow").toBool());
        QVERIFY(!dialog()->wheel()->rows().at(0)->property("selectedRow").toBool());
        m_world->snapshot(QStringLiteral("wordplan_update_dialog_landscape"));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(dialogCount(), 0);
        QVERIFY(testsupport::waitForSettled(done));
        QVERIFY(!m_logic->dialogOpen());
        QVERIFY(m_world->toastShown(kSavePlanDoneText));
        // In an option the first number is sent as wordNum and the second as wordDay: {20, 15}
        // becomes 20 and 15.
        QCOMPARE(m_world->server->last(kSave).json().dump(), Json({{"bookId", 9}, {"wordDay", 15}, {"wordNum", 20}}).dump());
        QTRY_COMPARE(m_reloads, 1);
    }

    void preselection_data()
    {
        QTest::addColumn<Json>("options");
        QTest::addColumn<int>("index");
        const Json three = Json::array({Json::array({10, 30}), Json::array({20, 15}), Json::array({30, 10})});
        // Without a default the first option is chosen. A default of 5 with three options is
        // pulled back to the last index, 2.
        QTest::newRow("default absent") << Json{{"setUpList", three}} << 0;
        QTest::newRow("default beyond the list") << Json{{"setUpList", three}, {"defaultNumIndex", 5}} << 2;
        QTest::newRow("default last") << Json{{"setUpList", three}, {"defaultNumIndex", 2}} << 2;
    }
    void preselection()
    {
        QFETCH(Json, options);
        QFETCH(int, index);
        // The index belongs to the logic and outlives a dialog. An old 7 would point past the
        // three options, so opening has to overwrite it.
        m_logic->selectedIndex.set(7); // left from an earlier dialog
        serveOptions(options);
        open();
        QVERIFY(opened());
        QTRY_COMPARE(m_logic->selectedIndex(), index);
        // The wheel has to stand where the index says, otherwise the centred row and the saved
        // option would differ.
        QCOMPARE(m_logic->wheelScrollViewController->offset(), index * 50.0);
    }

    void wheelIndexFromOffset_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("index");
        // The offset is divided by the row height of 50, rounded and kept within the list. 74
        // gives 1.48 and so 1, 76 gives 1.52 and so 2. With two options 76 stops at 1; -40 gives
        // 0, and 400, which would be 8, gives 2. With no options the result is -1, as there is no
        // valid index.
        QTest::newRow("74 rounds down") << 3 << 74.0 << 1;
        QTest::newRow("76 rounds up") << 3 << 76.0 << 2;
        QTest::newRow("76 with two options") << 2 << 76.0 << 1;
        QTest::newRow("above the top") << 3 << -40.0 << 0;
        QTest::newRow("past the end") << 3 << 400.0 << 2;
        QTest::newRow("no options") << 0 << 0.0 << -1;
    }
    void wheelIndexFromOffset()
    {
        QFETCH(int, options);
        QFETCH(double, offset);
        QFETCH(int, index);
        // Calls the logic directly and opens no dialog. Only the number of options matters here,
        // not the values in them.
        BookPlanSettingInfo info;
        for (int i = 0; i < options; ++i)
            info.setUpList.push_back({10 * (i + 1), 30 - i});
        m_logic->setPlanSettingInfo(info);
        QCOMPARE(m_logic->_getIndexFromScrollPosition(offset), index);
    }

    void draggingTheWheelSelects()
    {
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30}), Json::array({20, 15}), Json::array({30, 10})})}});
        open();
        QVERIFY(opened());
        QTRY_COMPARE(m_logic->selectedIndex(), 0);
        PlanOptionWheel *wheel = dialog()->wheel();
        QCOMPARE(wheel->rowHeight(), 50.0);
        // The rows stay through every turn of the wheel; only the highlight moves.
        QList<QPointer<QWidget>> kept;
        // A QPointer turns null when its widget is deleted, so it shows later whether the wheel
        // kept its rows or built new ones.
        for (QWidget *row : wheel->rows())
            kept << row;
        // Carries out the postponed deletions first. A row given to deleteLater() would otherwise
        // still exist at this point and the check would pass by mistake.
        const auto same = [&]() {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return std::all_of(kept.begin(), kept.end(), [](const QPointer<QWidget> &row) { return !row.isNull(); });
        };
        // The index follows jumpTo() at once, so no waiting is needed here. 74 and 76 lie on
        // either side of 75, the border between rows 1 and 2.
        m_logic->wheelScrollViewController->jumpTo(74);
        QCOMPARE(m_logic->selectedIndex(), 1);
        m_logic->wheelScrollViewController->jumpTo(76);
        QCOMPARE(m_logic->selectedIndex(), 2);
        // A drag upwards by a row and a half snaps to the nearest row.
        m_logic->wheelScrollViewController->jumpTo(0);
        const QPoint centre = wheel->rect().center();
        // Press, move and release run from the centre to 60 pixels above it. 60 / 50 is 1.2, so on
        // release the wheel settles on row 1 at offset 50.
        QTest::mousePress(wheel, Qt::LeftButton, {}, centre);
        // Built by hand to report the left button as held during the move, while the move itself
        // belongs to no button.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre - QPoint(0, 60)), wheel->mapToGlobal(QPointF(centre - QPoint(0, 60))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wheel, &move);
        QTest::mouseRelease(wheel, Qt::LeftButton, {}, centre - QPoint(0, 60));
        QCOMPARE(m_logic->wheelScrollViewController->offset(), 50.0);
        QCOMPARE(m_logic->selectedIndex(), 1);
        QTRY_VERIFY(dialog()->wheel()->rows().at(1)->property("selectedRow").toBool());
        // The same row widgets are still there after the jumps and the drag.
        QVERIFY(same());
        QCOMPARE(wheel->rows().size(), kept.size());
        QVERIFY(!kept[0]->property("selectedRow").toBool() && !kept[2]->property("selectedRow").toBool());
    }

    void twoQuickOpeningsShowOneDialog()
    {
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        open();
        open();
        QVERIFY(opened());
        // Both openings ask for the options, because neither dialog is up yet when the other
        // starts. The second must be stopped after its answer arrives; the wait below gives it
        // time to open a dialog if it is not.
        QTRY_COMPARE(m_world->server->count(kOptions), 2);
        QTest::qWait(100);
        QCOMPARE(dialogCount(), 1);
    }

    void dismissingResetsTheFlag()
    {
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        auto done = open();
        QVERIFY(opened());
        auto *barrier = qobject_cast<core::DialogBarrier *>(m_world->navigator->topRoute()->widget());
        QVERIFY(barrier);
        // A point in the corner of the barrier, outside the card. The dialog counts as dismissed
        // and its future settles.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(testsupport::waitForSettled(done));
        QCOMPARE(dialogCount(), 0);
        QVERIFY(!m_logic->dialogOpen());
        // If the open flag stayed set after the dismissal, this second opening would show nothing.
        open();
        QVERIFY(opened());
        // The close icon closes it too.
        QTest::mouseClick(dialog()->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(dialogCount(), 0);
        QTRY_VERIFY(!m_logic->dialogOpen());
        // Neither way of closing changed the plan, so neither may reload the page.
        QCOMPARE(m_reloads, 0);
    }

    void clearing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("fails");
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("refused by the server") << true << true;
    }
    void clearing()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, fails);
        // Replaces the successful answer from init() for this row only; the next init() sets up a
        // new server.
        if (fails)
            m_world->server->route(kReset, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("清空失败")));
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        open();
        QVERIFY(opened());
        QTest::mouseClick(dialog()->clearButton(), Qt::LeftButton);
        // The confirmation is a dialog of its own above the plan dialog. From here on it is the
        // top route, and confirmButton() searches in it.
        QTRY_VERIFY(confirmButton(QStringLiteral("dialogConfirm")));
        bool shown = false;
        for (auto *label : m_world->navigator->topRoute()->widget()->findChildren<QLabel *>())
            shown = shown || label->text() == kClearConfirmContent;
        QVERIFY(shown);
        if (!confirm)
            m_world->snapshot(QStringLiteral("wordplan_update_dialog_clear_confirm_landscape"));
        // Both buttons are found by object name, so the test does not depend on their captions.
        QTest::mouseClick(confirmButton(confirm ? QStringLiteral("dialogConfirm") : QStringLiteral("dialogCancel")), Qt::LeftButton);
        if (confirm && !fails) {
            QVERIFY(m_world->toastShown(kClearDoneText));
            QCOMPARE(m_world->server->last(kReset).json().dump(), Json({{"bookId", 9}}).dump());
            QTRY_COMPARE(dialogCount(), 0);
            // One reload, and it comes after the plan was really cleared on the server.
            QTRY_COMPARE(m_reloads, 1);
            // Only the plan dialog went: the page under it is still there.
            QCOMPARE(m_world->top(), m_host);
            // The checks below are for the two cases in which the plan dialog stays open.
            return;
        }
        if (fails)
            QVERIFY(m_world->toastShown(QStringLiteral("清空失败")));
        // Gives a wrong close, toast or reload time to happen before the test looks for it.
        QTest::qWait(100);
        // A refused clearing was sent once, a cancelled one not at all. In both cases the learner
        // is back at the open plan dialog.
        QCOMPARE(m_world->server->count(kReset), fails ? 1 : 0);
        QCOMPARE(dialogCount(), 1);
        QVERIFY(dialog()->isVisible());
        QVERIFY(!m_world->toasts.contains(kClearDoneText));
        QCOMPARE(m_reloads, 0);
    }

    void aFailedSaveCallsNothingBack()
    {
        m_world->server->route(kSave, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("保存失败")));
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30})})}});
        open();
        QVERIFY(opened());
        QTRY_COMPARE(m_logic->selectedIndex(), 0);
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(m_world->toastShown(QStringLiteral("保存失败")));
        QTest::qWait(100);
        // After a failed save the dialog is gone as well, unlike after a refused clearing. What
        // tells failure from success is the server's message, no success toast and no reload.
        QCOMPARE(dialogCount(), 0);
        QVERIFY(!m_world->toasts.contains(kSavePlanDoneText));
        QCOMPARE(m_reloads, 0);
    }

    // In all three cases the dialog still opens. An option of one number is not enough, because a
    // save needs both wordNum and wordDay.
    void withoutAWholeOptionNothingIsSent_data()
    {
        QTest::addColumn<Json>("options");
        QTest::newRow("no options") << Json{{"setUpList", Json::array()}};
        QTest::newRow("an option of one number") << Json{{"setUpList", Json::array({Json::array({10})})}};
        QTest::newRow("no list") << Json::object();
    }
    void withoutAWholeOptionNothingIsSent()
    {
        QFETCH(Json, options);
        serveOptions(options);
        open();
        QVERIFY(opened());
        QTest::qWait(50);
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QTest::qWait(100);
        // Save does nothing here: no request is sent and the dialog stays open.
        QCOMPARE(m_world->server->count(kSave), 0);
        QCOMPARE(dialogCount(), 1);
    }

    void aFailedOptionsLoadOpensNothing()
    {
        m_world->server->route(kOptions, FakeReply::withStatus(500));
        // The future settles although the options could not be loaded. The flag must be down
        // afterwards, or it would block the next opening.
        QVERIFY(testsupport::waitForSettled(open()));
        QTest::qWait(50);
        QCOMPARE(dialogCount(), 0);
        QVERIFY(!m_logic->dialogOpen());
    }

    // Shown in a window whose scale is not whole, then turned through a square window to the
    // other layout and back: the rows of a scaled height meet without overlapping, the close
    // icon stays inside its button, the card fits every window and the option the learner
    // turned the wheel to stays chosen and centred.
    void turnedWhileShown_data()
    {
        // Each row starts in one layout and turns to the other, so both directions are tested.
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("turned");
        QTest::newRow("portrait") << QSize(390, 844) << QSize(1280, 800);
        QTest::newRow("landscape") << QSize(1280, 800) << QSize(390, 844);
    }
    void turnedWhileShown()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, turned);
        m_world->resize(first);
        Json options = Json::array();
        // 24 options from {10, 1000} to {240, 80}: a list with numbers of two to four digits to
        // lay out.
        for (int i = 0; i < 24; ++i)
            options.push_back(Json::array({10 * (i + 1), 1000 - 40 * i}));
        serveOptions(Json{{"setUpList", options}, {"defaultNumIndex", 2}});
        open();
        QVERIFY(opened());
        QTRY_COMPARE(m_logic->selectedIndex(), 2);
        PlanOptionWheel *wheel = dialog()->wheel();
        // Two notches towards the learner: two rows further down the list.
        const QPointF centre = QRectF(wheel->rect()).center();
        // One notch of a wheel is 120 units, so -240 is two notches down, and the index goes from
        // 2 to 4.
        QWheelEvent turn(centre, wheel->mapToGlobal(centre), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &turn);
        QTRY_COMPARE(m_logic->selectedIndex(), 4);

        // Run after each change of size. A failed check inside the lambda leaves only the lambda,
        // so the later stages still run and report under their own stage name.
        const auto expectFits = [this](const char *stage) {
            QTest::qWait(30);
            const QStringList problems = testsupport::layoutProblems(m_world->window.get());
            QVERIFY2(problems.isEmpty(), qPrintable(QString::fromLatin1(stage) + ": " + problems.join('\n')));
            QCOMPARE(m_logic->selectedIndex(), 4);
            // Fetched anew at each stage, so the check is made on the wheel now on screen, whether
            // or not the turn replaced it.
            PlanOptionWheel *shown = dialog()->wheel();
            QWidget *row = shown->rows().at(4);
            QVERIFY(row->property("selectedRow").toBool());
            // One pixel of difference is allowed, since scaled row heights are rounded to whole
            // pixels.
            QVERIFY2(qAbs(row->geometry().center().y() - shown->rect().center().y()) <= 1, stage);
        };
        expectFits("shown");
        m_world->resize(QSize(800, 800)); // the window passes a square on its way
        // Follows the square size at once, with no wait between, so the layout is changed again
        // before it has come to rest.
        m_world->resize(turned);
        expectFits("turned");
        // Back at the first size the same option must still be chosen and centred; a position kept
        // in pixels of the other scale would be off here.
        m_world->resize(first);
        expectFits("turned back");
    }

    void portraitScreenshot()
    {
        m_world->resize(plantest::kPortrait);
        // Index 2 of four options has rows both above and below it, so the snapshot shows the
        // centred row with its neighbours.
        serveOptions(Json{{"setUpList", Json::array({Json::array({10, 30}), Json::array({20, 15}), Json::array({30, 10}),
                                                     Json::array({40, 8})})},
                          {"defaultNumIndex", 2}});
        open();
        QVERIFY(opened());
        QTRY_COMPARE(m_logic->selectedIndex(), 2);
        m_world->snapshot(QStringLiteral("wordplan_update_dialog_portrait"));
    }
};

// The tests need a real application object, because they open widgets and send them input events.
QTEST_MAIN(UpdatePlanDialogTest)
#include "tst_update_plan_dialog.moc"
