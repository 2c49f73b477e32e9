// Escape and Enter as a pupil at a desktop uses them: every dialog, sheet, drawer and menu
// closes with Escape, a secondary page is left with it (never the tab page), and Enter presses
// a dialog's main button or the one action of a single-line field. The keys go through the
// application to the widget holding the keyboard.

#include "DesktopChecks.h"
#include "FakeHttpServer.h"

#include "../widgets/WidgetTestWindow.h"

#include "core/base/BaseView.h"
#include "core/base/ControllerRegistry.h"
#include "core/base/KeyboardConventions.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/word/words_note_list/NoteDialogs.h"
#include "widget/BackControls.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"
#include "widget/popup/QuorvaneEnglishPopup.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace core;

namespace {

using Opener = std::function<void(QWidget *context)>;

void openPlatformDialog(QWidget *context) { PlatformDialog::show(context, {}, QStringLiteral("删除")); }

void openCustomDialog(QWidget *context)
{
    CustomDialogOptions options;
    options.title = QStringLiteral("提示");
    options.confirmText = QStringLiteral("确认");
    options.cancelText = QStringLiteral("取消");
    options.content = new QLabel(QStringLiteral("内容"));
    options.showActions = true;
    showDialog(context, new CustomDialog(options));
}

void openDrawer(QWidget *context)
{
    auto *drawer = new QLabel(QStringLiteral("目录"));
    reader::showSheet(context, drawer, reader::SheetSide::right);
}

void openBottomSheet(QWidget *context)
{
    reader::showSheet(context, new QLabel(QStringLiteral("设置")), reader::SheetSide::bottom);
}

void openNameDialog(QWidget *context)
{
    notebook::EditNoteNameDialog::show(context, QStringLiteral("新建单词本"), QString(), [](const QString &) {});
}

// A page of the stack with its own back control.
class SecondaryPage : public QWidget {
public:
    SecondaryPage()
    {
        auto *column = new QVBoxLayout(this);
        column->addWidget(new CustomBackButton);
        column->addWidget(new QLabel(QStringLiteral("第二页")));
    }
};

class ChoiceController : public BaseController {
    Future<void> loadData() override
    {
        showSuccess();
        return Future<void>::resolved();
    }
};

// A choice the learner must make: no back control, and the system's back action is refused.
class ChoicePage : public BaseView<ChoiceController> {
public:
    ChoicePage() : BaseView<ChoiceController>([]() { return new ChoiceController; }) {}
    bool showAppBar() const override { return false; }
    Future<bool> onWillPop() override { return Future<bool>::resolved(false); }
    QWidget *buildWidget() override { return new QLabel(QStringLiteral("选择年级")); }
};

} // namespace

Q_DECLARE_METATYPE(Opener)

class DesktopKeysTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void escapeClosesTheTopLayer_data();
    void escapeClosesTheTopLayer();
    void escapeClosesTheMenuWithItsAnimation();
    void escapeClosesTheBubbleBeforeThePage();
    void escapeLeavesTheDialogThatMustBeAnswered();
    void escapeLeavesSecondaryPagesNeverTheTabs();
    void escapeReachesPagesOfTheTabShell();
    void enterPressesTheDialogsMainButton();
    void enterInANameFieldConfirmsTheName();
    void enterGoesToTheDialogOverAFocusedField();
    void doubleClickCheckCountsRepeatedQuestions_data();
    void doubleClickCheckCountsRepeatedQuestions();
};

void DesktopKeysTest::cleanup()
{
    QTest::qWait(1);
    ControllerRegistry::instance().reset();
}

void DesktopKeysTest::escapeClosesTheTopLayer_data()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("confirm dialog") << Opener(openPlatformDialog);
    QTest::newRow("image dialog") << Opener(openCustomDialog);
    QTest::newRow("drawer") << Opener(openDrawer);
    QTest::newRow("bottom sheet") << Opener(openBottomSheet);
    QTest::newRow("notebook name dialog") << Opener(openNameDialog);
}

void DesktopKeysTest::escapeClosesTheTopLayer()
{
    QFETCH(Opener, open);
    WidgetTestWindow window;
    auto *field = window.place(new QLineEdit);
    const int depth = window.navigator->depth();
    open(window.page);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QCOMPARE(testsupport::pressEscapeClosesTop(&window.window), QString());
    QCOMPARE(window.navigator->depth(), depth);
    // With the keyboard in a field of the page below, Escape still closes the layer on top.
    field->setFocus();
    open(window.page);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_COMPARE(window.navigator->depth(), depth);
    // The page itself (the first route) stays.
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(window.navigator->depth(), depth);
}

void DesktopKeysTest::escapeClosesTheMenuWithItsAnimation()
{
    WidgetTestWindow window;
    auto *trigger = new QPushButton(QStringLiteral("更多"));
    window.place(new interaction::PopupMenu(trigger, new QLabel(QStringLiteral("菜单"))));
    QTest::mouseClick(trigger, Qt::LeftButton);
    QTRY_VERIFY(RouteUtils::containPopup());
    QCOMPARE(testsupport::pressEscapeClosesTop(&window.window), QString());
    QVERIFY(!RouteUtils::containPopup());
}

// A phrase's bubble lies over the page outside the routes: Escape closes it first, as a tap
// outside it does, and only the next Escape leaves the page.
void DesktopKeysTest::escapeClosesTheBubbleBeforeThePage()
{
    // The controller and the count outlive the window, which takes the bubble's view with it.
    interaction::QuorvaneEnglishPopupController controller;
    int hidden = 0;
    WidgetTestWindow window;
    auto *second = new SecondaryPage;
    RouteUtils::push(window.page, second);
    QTRY_COMPARE(window.navigator->depth(), 2);
    auto *text = new QLabel(QStringLiteral("I look forward to seeing you."), second);
    auto *popup = new interaction::QuorvaneEnglishPopup(text, &controller, []() {}, [&hidden]() { ++hidden; }, second);
    popup->show();
    QTRY_VERIFY(text->isVisible());
    controller.show(QRectF(text->mapToGlobal(QPointF(20, 0)), QSizeF(120, text->height())), QStringLiteral("期待；盼望"));
    QTRY_VERIFY(popup->bubbleOverlay() && popup->bubbleOverlay()->isVisible());
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTRY_VERIFY(!popup->bubbleOverlay());
    QCOMPARE(hidden, 1);
    QCOMPARE(window.navigator->depth(), 2);
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTRY_COMPARE(window.navigator->depth(), 1);
}

void DesktopKeysTest::escapeLeavesTheDialogThatMustBeAnswered()
{
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    PlatformDialogOptions options;
    options.barrierDismissible = false;
    PlatformDialog::show(window.page, {}, QStringLiteral("必须回答"), options);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QCOMPARE(testsupport::pressEscapeClosesTop(&window.window), QString());
    QCOMPARE(window.navigator->depth(), depth + 1);
}

void DesktopKeysTest::escapeLeavesSecondaryPagesNeverTheTabs()
{
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *second = new SecondaryPage;
    RouteUtils::push(window.page, second);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTRY_COMPARE(window.navigator->depth(), depth);
    // A page without a back control that refuses the back action stays.
    RouteUtils::push(window.page, new ChoicePage);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTest::qWait(50);
    QCOMPARE(window.navigator->depth(), depth + 1);
    window.navigator->pop();
    // The first page is never left.
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(window.navigator->depth(), depth);
}

// The tab shell holds its own navigator inside the root's first route: a page pushed there is
// left with Escape, and its tab page ("/") is not.
void DesktopKeysTest::escapeReachesPagesOfTheTabShell()
{
    WidgetTestWindow window;
    auto *inner = new Navigator;
    inner->addPage(GetPage{kMainTabRouteName, [](Route *) { return new QLabel(QStringLiteral("tabs")); }, {}});
    auto *box = new QVBoxLayout(window.page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(inner);
    inner->show();
    inner->pushNamed(kMainTabRouteName);
    QTRY_COMPARE(inner->depth(), 1);
    RouteUtils::push(inner, new SecondaryPage);
    QTRY_COMPARE(inner->depth(), 2);
    QCOMPARE(testsupport::pressEscapeClosesTop(&window.window), QString());
    QCOMPARE(inner->depth(), 1);
    QTest::keyClick(&window.window, Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(inner->depth(), 1);
    QCOMPARE(window.navigator->depth(), 1);
}

void DesktopKeysTest::enterPressesTheDialogsMainButton()
{
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    int confirmed = 0;
    int cancelled = 0;
    PlatformDialogOptions options;
    options.onCancel = [&cancelled]() { ++cancelled; };
    PlatformDialog::show(window.page, [&confirmed]() { ++confirmed; }, QStringLiteral("删除"), options);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QTest::keyClick(&window.window, Qt::Key_Return);
    QTRY_COMPARE(confirmed, 1);
    QCOMPARE(cancelled, 0);
    QTRY_COMPARE(window.navigator->depth(), depth);
    // Enter on the keypad does the same; with nothing open it does nothing.
    PlatformDialog::show(window.page, [&confirmed]() { ++confirmed; }, QStringLiteral("删除"), options);
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    QTest::keyClick(&window.window, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(confirmed, 2);
    QTest::keyClick(&window.window, Qt::Key_Return);
    QTest::qWait(20);
    QCOMPARE(confirmed, 2);
}

void DesktopKeysTest::enterInANameFieldConfirmsTheName()
{
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    QStringList names;
    auto *dialog = notebook::EditNoteNameDialog::show(window.page, QStringLiteral("新建单词本"), QString(),
                                                      [&names](const QString &name) { names << name; });
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    auto *field = dialog->findChild<QLineEdit *>();
    QVERIFY(field);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("Unit 1"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(names, QStringList{QStringLiteral("Unit 1")});
    QTRY_COMPARE(window.navigator->depth(), depth);
}

// A field of the page keeps the keyboard while a dialog opens over it: Enter is the dialog's,
// not the field's action.
void DesktopKeysTest::enterGoesToTheDialogOverAFocusedField()
{
    WidgetTestWindow window;
    auto *field = window.place(new QLineEdit);
    auto *search = window.place(new QPushButton(QStringLiteral("搜索")), {20, 80});
    int searched = 0;
    QObject::connect(search, &QPushButton::clicked, search, [&searched]() { ++searched; });
    setFieldAction(field, search);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("apple"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(searched, 1);
    int confirmed = 0;
    PlatformDialog::show(window.page, [&confirmed]() { ++confirmed; }, QStringLiteral("删除"));
    QTRY_COMPARE(window.navigator->depth(), 2);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(confirmed, 1);
    QCOMPARE(searched, 1);
}

void DesktopKeysTest::doubleClickCheckCountsRepeatedQuestions_data()
{
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QStringList>("faults");
    const QString twice = QStringLiteral("提问: POST /llm/reasoning sent 2 times");
    QTest::newRow("asked twice, the question's path named") << false << true << QStringList{twice};
    // Each question carries the conversation so far: two are not the same request.
    QTest::newRow("asked twice, nothing named") << false << false << QStringList();
    QTest::newRow("asked once") << true << true << QStringList();
}

// The sweep's double-click check counts a second question to the tutor as a second action,
// though its body (the conversation so far) differs from the first one's; and it gives each
// button's answers before the next button.
void DesktopKeysTest::doubleClickCheckCountsRepeatedQuestions()
{
    QFETCH(bool, guarded);
    QFETCH(bool, named);
    QFETCH(QStringList, faults);
    const QString path = QStringLiteral("/llm/reasoning");
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    server.route(path, testsupport::FakeReply::text("data: [DONE]\n", "text/event-stream").held());
    WidgetTestWindow window;
    QNetworkAccessManager network;
    QPointer<QNetworkReply> pending;
    int asked = 0;
    auto *ask = window.place(new QPushButton(QStringLiteral("提问")));
    QObject::connect(ask, &QPushButton::clicked, ask, [&]() {
        if (guarded && pending && !pending->isFinished())
            return;
        ++asked;
        QNetworkRequest request(server.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        pending = network.post(request, "{\"conversation\":" + QByteArray::number(asked) + "}");
    });
    testsupport::DoubleClickOptions options;
    if (named)
        options.onePerAction = {path};
    int settled = 0;
    options.settle = [&server, &settled, &asked]() {
        ++settled;
        // Every question asked has reached the server before its answer is given.
        QTest::qWaitFor([&]() { return server.requests().size() == asked; }, 5000);
        while (server.release()) {
        }
    };
    QCOMPARE(testsupport::doubleClickEveryButton(&window.window, server, options), faults);
    QCOMPARE(settled, 1);
    QTRY_VERIFY(!pending || pending->isFinished());
}

QTEST_MAIN(DesktopKeysTest)
#include "tst_desktop_keys.moc"
