// The answer field with its toolbar strip and the hint pill, in a window like the program's:
// what the page behind hears on the event bus, what the caller's callbacks get, and how the
// strip looks in both layouts.

#include "AsyncTestSupport.h"
#include "ManualTimerSource.h"
#include "PreferenceFixture.h"
#include "LayoutCheck.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/keyboard/CustomKeyboardManager.h"
#include "common/local/PreferenceStore.h"
#include "core/utils/EventBusHelper.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"
#include "widget/custom_key_board/KeyboardToolbarStrip.h"
#include "widget/custom_key_board/ToolbarPromptView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace interaction;
using testsupport::waitForSettled;

namespace {

// What the page behind the field hears, as "type/keyboard" or "change".
class BusRecorder : public QObject {
public:
    BusRecorder()
    {
        auto &bus = core::EventBusHelper::eventBus();
        bus.on<CustomKeyboardEvent>(this, [this](const CustomKeyboardEvent &event) {
            heard.append(QStringLiteral("%1/%2").arg(name(event.type), keyboardTypeName(event.keyboardType)));
        });
        bus.on<ChangeKeyBoardEvent>(this, [this](const ChangeKeyBoardEvent &) { heard.append(QStringLiteral("change")); });
    }

    // Everything fired so far, once the bus has delivered it.
    QStringList take()
    {
        // Delivery goes through the event loop, and the second pass gives a turn to work that was
        // posted during the first. Taking the list empties it, so each call returns only what was
        // heard since the one before.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return std::exchange(heard, {});
    }

    QStringList heard;

private:
    static QString name(KeyboardEventType type)
    {
        // With no default case, a compiler can warn when a new event type is left out; the empty
        // string after the switch covers values outside the enum.
        switch (type) {
        case KeyboardEventType::open:
            return QStringLiteral("open");
        case KeyboardEventType::close:
            return QStringLiteral("close");
        case KeyboardEventType::deleteWords:
            return QStringLiteral("deleteWords");
        }
        return {};
    }
};

// The caller's side of one field: its text, focus node and what its callbacks received.
struct Caller {
    // options() hands out pointers to these two objects and callbacks that capture this, so a
    // Caller must stay where it is, neither copied nor moved, once its options are in use.
    TextEditingController controller;
    FocusNode focusNode;
    QStringList calls;

    CustomKeyboardTextField::Options options()
    {
        CustomKeyboardTextField::Options options;
        options.controller = &controller;
        options.focusNode = &focusNode;
        options.cursorHeight = 22;
        options.style.setPixelSize(20);
        options.decoration.hintText = QStringLiteral("输入单词");
        options.decoration.underlineColor = QColor(0xDD, 0xDD, 0xDD);
        // The three callbacks write into one list, so tests check their order relative to each
        // other as well as their arguments.
        options.onChanged = [this](const QString &text) { calls.append(QStringLiteral("changed:") + text); };
        options.onSubmitted = [this]() { calls.append(QStringLiteral("submitted")); };
        // The bool is written as a number: "done:1" is a loss of focus and "done:0" the Return
        // key.
        options.onDone = [this](bool lostFocus) { calls.append(QStringLiteral("done:%1").arg(lostFocus)); };
        return options;
    }
};

QList<KeyboardToolbarStrip *> strips(const WidgetTestWindow &window)
{
    QList<KeyboardToolbarStrip *> shown;
    // Counts visible strips only. After a loss of focus callers wait for the result with QTRY_
    // macros, because a strip may leave the screen a little later than the focus does.
    for (auto *strip : window.navigator->findChildren<KeyboardToolbarStrip *>()) {
        if (strip->isVisible())
            shown.append(strip);
    }
    return shown;
}

void activate(WidgetTestWindow &window)
{
    // A widget reports hasFocus() only in the active window, so the tests that check focus call
    // this before doing anything else.
    window.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    // Lets work that the click has queued run before the caller checks its effects.
    QCoreApplication::processEvents();
}

} // namespace

// All tests share the one CustomKeyboardManager::instance(), so its type, listeners and held keys
// carry over from test to test. A test that needs a certain type sets it first, and one that
// presses keys on the manager releases them again.
class KeyboardFieldTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void focusLaysTheStripOverTheBottomAndTellsThePage();
    void focusMovingBetweenFieldsReportsEachOnce();
    void textChangesReachTheCallerAndReportDeletions();
    void doneKeyJudgesAndSubmitsWithoutLosingFocus();
    void quickKeyChordsLeaveTheAnswerAlone_data();
    void quickKeyChordsLeaveTheAnswerAlone();
    void autofocusFieldTakesFocusOnceShownAndAgainWhenTheKeyboardChanges();
    void confirmButtonEndsTyping();
    void toolbarBuilderGetsTheSwitchAndKeepsFocusInTheField();
    void callersFocusNodeLossCallsDone();
    void removingTheFieldTakesItsStripAway();

    void promptShowsTheAnswerForTwoSeconds();
    void controlUTogglesEveryPillOnScreen();

    void snapshots_data();
    void snapshots();

private:
    // Kept for the whole run, since the shared manager goes on storing its type as fields gain
    // focus.
    std::unique_ptr<testsupport::PreferenceFixture> m_preferences;
};

void KeyboardFieldTest::initTestCase()
{
    // The preferences must be in place before init(), which loads the settings from them.
    m_preferences = std::make_unique<testsupport::PreferenceFixture>();
    QVERIFY(waitForSettled(CustomKeyboardManager::instance().init()));
}

void KeyboardFieldTest::cleanupTestCase() { m_preferences.reset(); }

void KeyboardFieldTest::focusLaysTheStripOverTheBottomAndTellsThePage()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    BusRecorder bus;
    auto *field = window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    // Starts away from system, so that the check after focusing proves a change. The false leaves
    // the handwriting flag of the shared manager untouched.
    CustomKeyboardManager::instance().setCurrentKeyboardType(KeyboardType::custom, false);

    field->systemFocusNode()->requestFocus();
    QVERIFY(field->input()->hasFocus());
    // Gaining focus first closes the custom keyboard and then announces the system one, so the
    // page never hears of two open at once.
    QCOMPARE(bus.take(), (QStringList{"close/custom", "open/system"}));
    QCOMPARE(CustomKeyboardManager::instance().currentKeyboardType(), KeyboardType::system);
    const auto shown = strips(window);
    QCOMPARE(shown.size(), 1);
    // The strip spans the navigator's full width and ends at its bottom edge, so its top is the
    // navigator's height less the toolbar's height.
    QCOMPARE(shown.first()->geometry(), QRect(0, window.navigator->height() - CustomKeyboardTextField::kPadToolbarHeight,
                                              window.navigator->width(), CustomKeyboardTextField::kPadToolbarHeight));
    auto *confirm = shown.first()->findChild<QPushButton *>();
    QVERIFY(confirm);
    QCOMPARE(confirm->text(), QStringLiteral("确定"));

    // The strip follows the window's size.
    window.window.resize(1000, 700);
    QCoreApplication::processEvents();
    // QRect::bottom() is top plus height minus one: a strip ending flush in an area 700 high has
    // its bottom at 699.
    QCOMPARE(shown.first()->geometry().bottom(), window.navigator->height() - 1);
    QCOMPARE(shown.first()->width(), window.navigator->width());

    field->systemFocusNode()->unfocus();
    // The page hears of the closing straight away, while the strip itself is given time to
    // disappear.
    QCOMPARE(bus.take(), QStringList{"close/system"});
    QTRY_VERIFY(strips(window).isEmpty());
}

void KeyboardFieldTest::focusMovingBetweenFieldsReportsEachOnce()
{
    WidgetTestWindow window;
    activate(window);
    Caller first;
    Caller second;
    auto *a = window.place(new CustomKeyboardTextField(first.options()), {20, 20}, {300, 40});
    QTest::qWait(2); // fields made in one millisecond would count as one
    auto *b = window.place(new CustomKeyboardTextField(second.options()), {20, 80}, {300, 40});
    QVERIFY(a->fieldId() != b->fieldId());
    a->systemFocusNode()->requestFocus();
    // Made after the first field took focus, so the list compared below covers the move alone.
    BusRecorder bus;

    b->systemFocusNode()->requestFocus();

    // The field losing focus is told first, while it is still the one that last had it.
    QCOMPARE(bus.take(), (QStringList{"close/system", "close/custom", "open/system"}));
    // For a moment the old strip may still be visible beside the new one, so the count is waited
    // for.
    QTRY_COMPARE(strips(window).size(), 1);
    QVERIFY(!a->toolbar());
    QVERIFY(b->toolbar());
}

void KeyboardFieldTest::textChangesReachTheCallerAndReportDeletions()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    auto *field = window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    field->systemFocusNode()->requestFocus();
    BusRecorder bus;
    // Throws away whatever taking focus has put on the bus, so that the checks below see only the
    // effects of editing.
    bus.take();

    QTest::keyClicks(field->input(), QStringLiteral("ab"));
    QCOMPARE(caller.controller.text(), QStringLiteral("ab"));
    QCOMPARE(caller.calls, (QStringList{"changed:a", "changed:ab"}));
    QVERIFY(bus.take().isEmpty());

    caller.calls.clear();
    // With "ab" and the cursor at 2, Left moves it to 1. onChanged is called for this too, with
    // the same text, so a caller cannot take each call as a change of text.
    QTest::keyClick(field->input(), Qt::Key_Left);
    QCOMPARE(caller.calls, QStringList{"changed:ab"}); // the cursor moved, the text did not
    QCOMPARE(caller.controller.selection(), (TextSelection{1, 1}));
    QVERIFY(bus.take().isEmpty());

    caller.calls.clear();
    // From position 1 Backspace removes the "a" and leaves "b". Only a deletion is told to the
    // page; the typing above sent it nothing.
    QTest::keyClick(field->input(), Qt::Key_Backspace);
    QCOMPARE(caller.calls, QStringList{"changed:b"});
    QCOMPARE(bus.take(), QStringList{"deleteWords/system"});

    caller.calls.clear();
    // Edits made through the controller take the same path as typed ones. Going from "b" to
    // "apple" reports no deletion and clearing it reports one, which accounts for the single entry
    // on the bus. Each edit also calls onChanged just once, so the input does not echo it back.
    caller.controller.setText(QStringLiteral("apple"));
    QCOMPARE(field->input()->text(), QStringLiteral("apple"));
    caller.controller.clear();
    QCOMPARE(field->input()->text(), QString());
    QCOMPARE(caller.calls, (QStringList{"changed:apple", "changed:"}));
    QCOMPARE(bus.take(), QStringList{"deleteWords/system"});
}

void KeyboardFieldTest::doneKeyJudgesAndSubmitsWithoutLosingFocus()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    auto *field = window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    field->systemFocusNode()->requestFocus();

    QTest::keyClick(field->input(), Qt::Key_Return);

    // onDone comes before onSubmitted, and its 0 says that focus was not lost. The field and its
    // strip stay, so typing can go on.
    QCOMPARE(caller.calls, (QStringList{"done:0", "submitted"}));
    QVERIFY(field->input()->hasFocus());
    QVERIFY(field->toolbar());
}

void KeyboardFieldTest::quickKeyChordsLeaveTheAnswerAlone_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Control+J") << int(Qt::Key_J);
    QTest::newRow("Control+K") << int(Qt::Key_K);
    QTest::newRow("Control+L") << int(Qt::Key_L);
    QTest::newRow("Control+U") << int(Qt::Key_U);
}

// The editor's own bindings depend on the platform: on macOS the Control+K chord deletes to the
// end of the line, which would wipe the learner's answer whenever the exercise's quick key is used.
void KeyboardFieldTest::quickKeyChordsLeaveTheAnswerAlone()
{
    QFETCH(int, key);
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    caller.controller.setText(QStringLiteral("apple"));
    auto *field = window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    field->systemFocusNode()->requestFocus();
    // The cursor goes after the "a" because at the end of the text a delete to the end of the line
    // would remove nothing and go unnoticed; from here it would leave just "a". It is set after
    // focusing, so that gaining focus cannot move it.
    caller.controller.setSelection({1, 1});

    QTest::keyClick(field->input(), Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(caller.controller.text(), QStringLiteral("apple"));
    // The cursor must stay put as well, since a chord may be bound to a movement and not only to a
    // deletion.
    QCOMPARE(caller.controller.selection(), (TextSelection{1, 1}));
}

void KeyboardFieldTest::autofocusFieldTakesFocusOnceShownAndAgainWhenTheKeyboardChanges()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    auto options = caller.options();
    options.autofocus = true;
    auto *field = window.place(new CustomKeyboardTextField(options), {20, 20}, {300, 40});
    // Focus is waited for because the field takes it only once it is shown, not while it is being
    // made.
    QTRY_VERIFY(field->input()->hasFocus());

    field->systemFocusNode()->unfocus();
    field->setUsingSystemKeyboard(true); // unchanged: nothing happens
    // Gives a queued request for focus the chance to run; without this the check that focus is
    // still absent would pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!field->input()->hasFocus());
    // A real change of keyboard makes an autofocus field ask for focus again, even though it was
    // given up on purpose above.
    field->setUsingSystemKeyboard(false);
    QTRY_VERIFY(field->input()->hasFocus());
}

void KeyboardFieldTest::confirmButtonEndsTyping()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    auto *field = window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    field->systemFocusNode()->requestFocus();
    BusRecorder bus;
    bus.take();

    // In the default strip the confirm button is the only way to end typing that this test uses:
    // it takes focus off the field, which then closes as on any other loss.
    click(strips(window).first()->findChild<QPushButton *>());

    QVERIFY(!field->input()->hasFocus());
    QCOMPARE(bus.take(), QStringList{"close/system"});
    QTRY_VERIFY(strips(window).isEmpty());
    // The caller's own node was never attached, so it has nothing to report.
    QVERIFY(!caller.calls.contains(QStringLiteral("done:1")));
}

void KeyboardFieldTest::toolbarBuilderGetsTheSwitchAndKeepsFocusInTheField()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    CustomKeyboardController keyboard;
    // Kept outside the field so that it can still be called after the field has been deleted.
    std::function<void()> switchKeyboard;
    int played = 0;
    auto options = caller.options();
    options.keyboardController = &keyboard;
    options.toolbarBuilder = [&](QWidget *, bool usingSystemKeyboard, std::function<void()> switchNext,
                                 std::function<void()> afterAction) -> QWidget * {
        // QVERIFY contains a bare return, which does not compile in a lambda that returns QWidget
        // *. The inner lambda returns void and gives it a place to return from.
        [&] { QVERIFY(usingSystemKeyboard); }();
        switchKeyboard = switchNext;
        auto *play = new QPushButton(QStringLiteral("播放"));
        QObject::connect(play, &QPushButton::clicked, play, [&played, afterAction]() {
            ++played;
            // A click can move focus to the button. A custom action calls this when it is done,
            // and the field is expected to have focus afterwards.
            afterAction();
        });
        return play;
    };
    auto *field = window.place(new CustomKeyboardTextField(options), {20, 20}, {300, 40});
    field->systemFocusNode()->requestFocus();
    BusRecorder bus;
    bus.take();

    click(strips(window).first()->findChild<QPushButton *>());
    QCOMPARE(played, 1);
    QVERIFY(field->input()->hasFocus());

    QVERIFY(switchKeyboard);
    switchKeyboard();
    // The switch closes the custom keyboard and announces the change, but the manager still
    // reports system afterwards and the field keeps its focus. What follows from the change is
    // left to whoever hears the event.
    QCOMPARE(bus.take(), (QStringList{"close/custom", "change"}));
    QVERIFY(field->input()->hasFocus());
    QCOMPARE(CustomKeyboardManager::instance().currentKeyboardType(), KeyboardType::system);

    // A switch offered by a field that is gone does nothing.
    delete field;
    switchKeyboard();
    // Looks only for "change", since deleting a focused field may put other events on the bus.
    QVERIFY(!bus.take().contains(QStringLiteral("change")));
}

void KeyboardFieldTest::callersFocusNodeLossCallsDone()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    window.place(new CustomKeyboardTextField(caller.options()), {20, 20}, {300, 40});
    // The caller may attach its node to an input of its own; the field only hears its losses.
    auto *other = window.place(new QLineEdit, {20, 80}, {200, 30});
    caller.focusNode.attach(other);
    caller.focusNode.requestFocus();
    // Gaining focus through the caller's node calls nothing; only the loss below is reported, with
    // 1 for lost focus.
    QVERIFY(caller.calls.isEmpty());
    caller.focusNode.unfocus();
    QCOMPARE(caller.calls, QStringList{"done:1"});
}

void KeyboardFieldTest::removingTheFieldTakesItsStripAway()
{
    WidgetTestWindow window;
    activate(window);
    Caller caller;
    // Belongs to the test and outlives the field, so the field must let go of it when destroyed;
    // otherwise the node would go on pointing at an input that no longer exists.
    FocusNode systemNode;
    auto options = caller.options();
    options.systemFocusNode = &systemNode;
    auto *field = window.place(new CustomKeyboardTextField(options), {20, 20}, {300, 40});
    systemNode.requestFocus();
    QVERIFY(systemNode.hasFocus());
    QCOMPARE(strips(window).size(), 1);

    delete field;
    // The strip lies over the page and not inside the field, so deleting the field has to take it
    // away explicitly.
    QTRY_VERIFY(strips(window).isEmpty());
    QVERIFY(!systemNode.isAttached());
}

void KeyboardFieldTest::promptShowsTheAnswerForTwoSeconds()
{
    WidgetTestWindow window;
    // Time moves only when the test advances it, so the limit can be checked to the millisecond
    // without real waiting.
    testsupport::ManualTimerSource timers;
    auto *prompt = window.place(new ToolbarPromptView(QStringLiteral("apple"), nullptr, &timers), {200, 400});

    click(prompt);
    QVERIFY(prompt->isShown());
    QVERIFY(prompt->bubble());
    // The prompt's top-left corner is mapped into the navigator, where the bubble is placed; the
    // bubble's top lies kBubbleLift above it.
    QCOMPARE(prompt->bubble()->geometry().top(), prompt->mapTo(window.navigator, QPoint(0, 0)).y() -
                                                      ToolbarPromptView::kBubbleLift);
    // At 1999 ms the answer is still shown, and one more millisecond reaches the two-second limit.
    timers.advance(std::chrono::milliseconds(1999));
    QVERIFY(prompt->isShown());
    timers.advance(std::chrono::milliseconds(1));
    QVERIFY(!prompt->isShown());

    // A second tap within the two seconds hides at once; the later timer finds it hidden.
    click(prompt);
    // Shown at 0 and hidden by the tap at 500, so the first timer is due 1500 ms later. Advancing
    // by 2000 runs past it: a timer that toggled instead of hiding would bring the bubble back
    // here.
    timers.advance(std::chrono::milliseconds(500));
    click(prompt);
    QVERIFY(!prompt->isShown());
    QVERIFY(!prompt->bubble());
    timers.advance(std::chrono::milliseconds(2000));
    QVERIFY(!prompt->isShown());
}

void KeyboardFieldTest::controlUTogglesEveryPillOnScreen()
{
    WidgetTestWindow window;
    testsupport::ManualTimerSource timers;
    auto &manager = CustomKeyboardManager::instance();
    // Counts are compared with this starting value because the shared manager may already have
    // listeners from elsewhere.
    const int listenersBefore = manager.listenerCount();
    auto *first = window.place(new ToolbarPromptView(QStringLiteral("apple"), nullptr, &timers), {100, 400});
    auto *second = window.place(new ToolbarPromptView(QStringLiteral("pear"), nullptr, &timers), {300, 400});
    QCOMPARE(manager.listenerCount(), listenersBefore + 2);

    HardwareKeyEvent control;
    // The phase is left at its default, which has to be key-down for the chord to fire.
    control.key.key = controlKeyCode();
    HardwareKeyEvent u;
    u.key.key = Qt::Key_U;
    manager.hardwareKeyboardHandler(control);
    // One key-down reaches both pills, since each registered itself with the shared manager when
    // it was made.
    manager.hardwareKeyboardHandler(u);
    QVERIFY(first->isShown());
    QVERIFY(second->isShown());

    // The shared manager remembers held keys. Left down, Control and U would fire again at the
    // next key-down of any later test.
    for (auto *event : {&u, &control}) {
        event->phase = HardwareKeyEvent::Phase::up;
        manager.hardwareKeyboardHandler(*event);
    }
    // A pill takes its listener off the manager when destroyed, so the count must return to its
    // starting value.
    delete first;
    delete second;
    QCOMPARE(manager.listenerCount(), listenersBefore);
}

void KeyboardFieldTest::snapshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void KeyboardFieldTest::snapshots()
{
    QFETCH(bool, landscape);
    // Window size and design size change together, since each layout is drawn for its own pair.
    WidgetTestWindow window(landscape ? WidgetTestWindow::kLandscapeWindow : WidgetTestWindow::kPortraitWindow,
                            landscape ? WidgetTestWindow::kLandscapeDesign : WidgetTestWindow::kPortraitDesign);
    activate(window);
    // Leaves 20 on each side: the widgets start at x = 20 and are 40 narrower than the page.
    const int width = window.page->width() - 40;
    auto *sentence = window.place(new QLabel(QStringLiteral("I eat an ____ every day. 我每天吃一个苹果。")), {20, 30},
                                  {width, 40});
    sentence->setWordWrap(true);
    Caller caller;
    caller.controller.setText(QStringLiteral("app"));
    // The toolbar takes the widget it is given, so the test keeps a pointer that turns null if the
    // widget is deleted.
    QPointer<ToolbarPromptView> prompt;
    auto options = caller.options();
    options.toolbarCenterAction = [&prompt](QWidget *) {
        prompt = new ToolbarPromptView(QStringLiteral("apple"));
        return prompt.data();
    };
    auto *field = window.place(new CustomKeyboardTextField(options), {20, 90}, {width, 44});
    field->systemFocusNode()->requestFocus();
    QCoreApplication::processEvents();
    // Shows that the centre action was asked for its widget when the strip appeared; the clicks
    // below depend on it.
    QVERIFY(prompt);

    const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // The layout is part of the name, so the two rows do not overwrite each other's picture.
    testsupport::snapshotAndCheck(&window.window, QStringLiteral("keyboard_field_") + layout);
    click(prompt);
    QVERIFY(prompt->bubble());
    // The bubble floats clear above the strip, over the page.
    QVERIFY(prompt->bubble()->geometry().bottom() < strips(window).first()->geometry().top());
    // Real time passes here, as this prompt was given no manual timer. The extra 100 ms lets the
    // fade finish, so the picture does not catch a half-transparent bubble.
    QTest::qWait(ToolbarPromptView::kFadeMs + 100);
    testsupport::snapshotAndCheck(&window.window, QStringLiteral("keyboard_field_prompt_") + layout);
}

QTEST_MAIN(KeyboardFieldTest)
#include "tst_keyboard_field.moc"
