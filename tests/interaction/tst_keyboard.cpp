// The keyboard manager: its stored settings, the keyboard-switch order and the hardware quick
// keys, without a screen.

#include "AsyncTestSupport.h"
#include "PreferenceFixture.h"

#include "common/keyboard/CustomKeyboardController.h"
#include "common/keyboard/CustomKeyboardManager.h"
#include "common/local/PreferenceStore.h"
#include "core/utils/EventBusHelper.h"

#include <QLineEdit>
#include <QTest>

using namespace interaction;
using testsupport::waitForSettled;
using Action = BlueToothKeyboardQuickAction;
using Phase = HardwareKeyEvent::Phase;

// The data tables below carry these types in QVariant columns through addColumn and QFETCH, which
// need them known to the meta-type system.
Q_DECLARE_METATYPE(KeyboardType)
Q_DECLARE_METATYPE(QList<HardwareKeyEvent>)
Q_DECLARE_METATYPE(QList<Action>)

namespace {

// With this brand handwriting takes part in the switch order: the tables below expect handwrite to
// follow custom.
constexpr int kDefaultBrand = 0;
constexpr int kNoHandwriteBrand = CustomKeyboardManager::kNoHandwriteBrandIndex;
// Side values that tell two physical Control keys apart. They have to differ, or the row that
// releases one Control while the other is held would test nothing.
constexpr quint32 kLeftControl = 37;
constexpr quint32 kRightControl = 105;

// Two methods with the same signature on one owner let a test show that a listener is the pair of
// owner and method, not the owner alone.
class QuickKeyRecorder : public QObject {
public:
    void onAction(Action action) { actions.append(action); }
    void onOther(Action action) { others.append(action); }
    QList<Action> actions;
    QList<Action> others;
};

// Builds one event for the handler. A side of 0 is used for the keys whose physical position no
// test looks at.
HardwareKeyEvent key(int code, Phase phase, bool keypad = false, quint32 side = 0)
{
    HardwareKeyEvent event;
    event.key.key = code;
    event.key.keypad = keypad;
    event.key.side = side;
    event.phase = phase;
    return event;
}

HardwareKeyEvent down(int code) { return key(code, Phase::down); }
HardwareKeyEvent up(int code) { return key(code, Phase::up); }
// The code comes from controlKeyCode() instead of a fixed Qt constant, so the rows hold whichever
// key code that function returns.
HardwareKeyEvent ctrlDown(quint32 side = kLeftControl) { return key(controlKeyCode(), Phase::down, false, side); }
HardwareKeyEvent ctrlUp(quint32 side = kLeftControl) { return key(controlKeyCode(), Phase::up, false, side); }

// The values stored for the next run, read back from the preference file.
QVariantMap storedForNextRun(testsupport::PreferenceFixture &preferences)
{
    // Restarting first makes the store load again, so the map shows what was really saved and not
    // what the running store still held in memory. A failed load becomes an empty map, because
    // result() may only be dereferenced after success.
    preferences.restart();
    auto values = core::PreferenceStore::instance().values();
    waitForSettled(values);
    return values.isFailed() ? QVariantMap() : *values.result();
}

// Waits for each write to settle before starting the next, so a caller may restart the store
// straight after this returns.
void store(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        waitForSettled(core::PreferenceStore::instance().setValue(it.key(), it.value()));
}

} // namespace

// Tests that depend on settings follow one order: store(), restart the store, construct a manager,
// then wait for init(), which is what reads the settings. The quick-key tests skip all that and
// feed events straight to a manager of their own.
class KeyboardManagerTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void firstStartStoresSoundAndSystemKeyboard();
    void startUpReadsTheStoredSettings_data();
    void startUpReadsTheStoredSettings();
    void nothingIsStoredBeforeThePreferencesAreLoaded();
    void setCurrentKeyboardType_data();
    void setCurrentKeyboardType();
    void nextKeyboardType_data();
    void nextKeyboardType();
    void typeNamesRoundTrip();

    void quickKeys_data();
    void quickKeys();
    void listenersAreIdentifiedByOwnerAndMethod();
    void aListenerWhoseOwnerIsGoneIsSkipped();
    void applicationKeyEventsAreSeenOnceAndStillReachTheField();

    void controllerCloseFiresCloseCustom();
};

// QtTest calls this after every test function and every data row, so no row starts with the
// preference store that the previous one filled.
void KeyboardManagerTest::cleanup() { core::PreferenceStore::instance().reset(); }

void KeyboardManagerTest::firstStartStoresSoundAndSystemKeyboard()
{
    testsupport::PreferenceFixture preferences;
    CustomKeyboardManager manager(kDefaultBrand);
    // The type is custom until init() has run, which shows that the system keyboard checked
    // further down is the work of init() and not the initial value.
    QCOMPARE(manager.currentKeyboardType(), KeyboardType::custom);
    QVERIFY(!manager.isUsingSystemKeyboard());

    QVERIFY(waitForSettled(manager.init()));

    QVERIFY(manager.isUsingSystemKeyboard());
    // Asking for the next type only computes it: the stored type read below is still system. It
    // also shows that switching counts as allowed when no flag was ever stored.
    QCOMPARE(manager.nextKeyboardType(), KeyboardType::custom);
    const QVariantMap stored = storedForNextRun(preferences);
    QCOMPARE(stored.value(CustomKeyboardManager::kSoundEnabledKey), QVariant(true));
    QCOMPARE(stored.value(CustomKeyboardManager::kCurrentTypeKey), QVariant(QStringLiteral("system")));
    // Start-up writes just the sound flag and the type. The other two settings fall back to
    // defaults in memory and stay absent from the file.
    QVERIFY(!stored.contains(CustomKeyboardManager::kAllowChangeKey));
    QVERIFY(!stored.contains(CustomKeyboardManager::kUseHandWriteKey));
}

// Each row stores only the settings it names, so the remaining columns show the defaults:
// switching allowed, handwriting off, sound on. The next type is worked out after init() has put
// the manager on system, hence custom unless switching is forbidden.
void KeyboardManagerTest::startUpReadsTheStoredSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("allowChange");
    QTest::addColumn<bool>("useHandWrite");
    // Held as a QVariant because it is compared with the stored entry itself; a missing entry
    // would give an invalid QVariant and not a plain false.
    QTest::addColumn<QVariant>("soundAfter");
    QTest::addColumn<KeyboardType>("next");

    const QString allow = CustomKeyboardManager::kAllowChangeKey;
    const QString sound = CustomKeyboardManager::kSoundEnabledKey;
    const QString hand = CustomKeyboardManager::kUseHandWriteKey;
    const QString type = CustomKeyboardManager::kCurrentTypeKey;
    // With switching forbidden there is nowhere to go from system, so the next type is system
    // again.
    QTest::newRow("switching not allowed") << QVariantMap{{allow, false}} << false << false << QVariant(true)
                                           << KeyboardType::system;
    QTest::newRow("sound off is kept") << QVariantMap{{sound, false}} << true << false << QVariant(false)
                                       << KeyboardType::custom;
    // The stored type is not restored: start-up ends on system and stores that. The handwriting
    // flag stays true, so moving to system at start-up must not clear it.
    QTest::newRow("handwriting kept, type ends system")
        << QVariantMap{{hand, true}, {type, QStringLiteral("handwrite")}} << true << true << QVariant(true)
        << KeyboardType::custom;
    QTest::newRow("unknown stored type") << QVariantMap{{type, QStringLiteral("bogus")}} << true << false
                                         << QVariant(true) << KeyboardType::custom;
    // Converting these values would give the opposite result: the text "false" converts to false
    // and 1 converts to true. The row expects true and false, the defaults, so a flag counts only
    // when the stored value really is a bool.
    QTest::newRow("flags of another kind count as absent")
        << QVariantMap{{allow, QStringLiteral("false")}, {hand, 1}} << true << false << QVariant(true)
        << KeyboardType::custom;
}

void KeyboardManagerTest::startUpReadsTheStoredSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, allowChange);
    QFETCH(bool, useHandWrite);
    QFETCH(QVariant, soundAfter);
    QFETCH(KeyboardType, next);

    testsupport::PreferenceFixture preferences;
    store(stored);
    // Without this restart the manager would be reading from the store that has just done the
    // writing, and the test would not cover loading from the file.
    preferences.restart();
    CustomKeyboardManager manager(kDefaultBrand);
    QVERIFY(waitForSettled(manager.init()));

    QCOMPARE(manager.allowChange(), allowChange);
    QCOMPARE(manager.useHandWrite(), useHandWrite);
    QCOMPARE(manager.currentKeyboardType(), KeyboardType::system);
    QVERIFY(manager.isUsingSystemKeyboard());
    QCOMPARE(manager.nextKeyboardType(), next);
    const QVariantMap after = storedForNextRun(preferences);
    QCOMPARE(after.value(CustomKeyboardManager::kSoundEnabledKey), soundAfter);
    QCOMPARE(after.value(CustomKeyboardManager::kCurrentTypeKey), QVariant(QStringLiteral("system")));
}

// There is no init() here. Both setters still change the manager's state in memory, but nothing
// may reach the file, where it could overwrite settings that have not been read yet.
void KeyboardManagerTest::nothingIsStoredBeforeThePreferencesAreLoaded()
{
    testsupport::PreferenceFixture preferences;
    CustomKeyboardManager manager(kDefaultBrand);
    // The sync argument is left at its default, which also turns the handwriting flag on, as
    // checked two lines below.
    manager.setCurrentKeyboardType(KeyboardType::handwrite);
    manager.setIsSoundEnabled(false);
    QCOMPARE(manager.currentKeyboardType(), KeyboardType::handwrite);
    QVERIFY(manager.useHandWrite());
    QVERIFY(storedForNextRun(preferences).isEmpty());
}

// The requested type and the resulting one are separate columns because the manager may replace a
// request. The flag follows the type that results: handwrite sets it, custom clears it, system
// leaves it alone, and a false sync leaves it alone in any case.
void KeyboardManagerTest::setCurrentKeyboardType_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<bool>("allowChange");
    QTest::addColumn<bool>("handWriteBefore");
    QTest::addColumn<KeyboardType>("type");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<KeyboardType>("current");
    QTest::addColumn<bool>("handWriteAfter");

    QTest::newRow("handwrite syncs the flag on")
        << kDefaultBrand << true << false << KeyboardType::handwrite << true << KeyboardType::handwrite << true;
    QTest::newRow("custom syncs the flag off")
        << kDefaultBrand << true << true << KeyboardType::custom << true << KeyboardType::custom << false;
    QTest::newRow("system leaves the flag") << kDefaultBrand << true << true << KeyboardType::system << true
                                            << KeyboardType::system << true;
    QTest::newRow("no sync leaves the flag") << kDefaultBrand << true << false << KeyboardType::handwrite << false
                                             << KeyboardType::handwrite << false;
    // The request is replaced before the flag is synced. Had the requested custom counted, the
    // flag would have gone from true to false; it stays true because the resulting type is system.
    QTest::newRow("switching not allowed: custom becomes system, flag untouched")
        << kDefaultBrand << false << true << KeyboardType::custom << true << KeyboardType::system << true;
    // Again the replacement comes first: a requested handwrite would keep the flag true, but the
    // resulting custom turns it to false.
    QTest::newRow("no handwriting build: handwrite becomes custom and clears the flag")
        << kNoHandwriteBrand << true << true << KeyboardType::handwrite << true << KeyboardType::custom << false;
}

void KeyboardManagerTest::setCurrentKeyboardType()
{
    QFETCH(int, brand);
    QFETCH(bool, allowChange);
    QFETCH(bool, handWriteBefore);
    QFETCH(KeyboardType, type);
    QFETCH(bool, sync);
    QFETCH(KeyboardType, current);
    QFETCH(bool, handWriteAfter);

    testsupport::PreferenceFixture preferences;
    store({{CustomKeyboardManager::kAllowChangeKey, allowChange},
           {CustomKeyboardManager::kUseHandWriteKey, handWriteBefore}});
    preferences.restart();
    // After init() the type is system and the flag is the stored one, so every row starts from the
    // same type and only the flag and the permission differ.
    CustomKeyboardManager manager(brand);
    QVERIFY(waitForSettled(manager.init()));

    manager.setCurrentKeyboardType(type, sync);

    QCOMPARE(manager.currentKeyboardType(), current);
    QCOMPARE(manager.useHandWrite(), handWriteAfter);
    const QVariantMap stored = storedForNextRun(preferences);
    // The file must hold the resulting type, not the requested one, so that the next run does not
    // see a type this brand or setting rules out.
    QCOMPARE(stored.value(CustomKeyboardManager::kCurrentTypeKey), QVariant(keyboardTypeName(current)));
    QCOMPARE(stored.value(CustomKeyboardManager::kUseHandWriteKey), QVariant(handWriteAfter));
}

// The order is a ring: system, custom, handwrite and back to system. Without handwriting the ring
// shrinks to system and custom, and with switching forbidden it is system alone.
void KeyboardManagerTest::nextKeyboardType_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<bool>("allowChange");
    QTest::addColumn<KeyboardType>("current");
    QTest::addColumn<KeyboardType>("next");

    QTest::newRow("system then custom") << kDefaultBrand << true << KeyboardType::system << KeyboardType::custom;
    QTest::newRow("custom then handwrite") << kDefaultBrand << true << KeyboardType::custom << KeyboardType::handwrite;
    QTest::newRow("handwrite then system") << kDefaultBrand << true << KeyboardType::handwrite << KeyboardType::system;
    QTest::newRow("no handwriting: system then custom")
        << kNoHandwriteBrand << true << KeyboardType::system << KeyboardType::custom;
    QTest::newRow("no handwriting: custom then system")
        << kNoHandwriteBrand << true << KeyboardType::custom << KeyboardType::system;
    QTest::newRow("switching not allowed") << kDefaultBrand << false << KeyboardType::system << KeyboardType::system;
}

void KeyboardManagerTest::nextKeyboardType()
{
    QFETCH(int, brand);
    QFETCH(bool, allowChange);
    QFETCH(KeyboardType, current);
    QFETCH(KeyboardType, next);

    testsupport::PreferenceFixture preferences;
    store({{CustomKeyboardManager::kAllowChangeKey, allowChange}});
    preferences.restart();
    CustomKeyboardManager manager(brand);
    QVERIFY(waitForSettled(manager.init()));
    // init() always leaves the manager on system, so the row's starting type has to be set
    // afterwards.
    manager.setCurrentKeyboardType(current);
    QCOMPARE(manager.nextKeyboardType(), next);
}

void KeyboardManagerTest::typeNamesRoundTrip()
{
    for (KeyboardType type : {KeyboardType::system, KeyboardType::custom, KeyboardType::handwrite})
        QCOMPARE(keyboardTypeFromName(keyboardTypeName(type)), std::optional(type));
    // Names are matched exactly, including case. An empty name and "System" both give nullopt and
    // not some default type, so the caller decides what an unknown name means.
    QCOMPARE(keyboardTypeFromName(QString()), std::nullopt);
    QCOMPARE(keyboardTypeFromName(QStringLiteral("System")), std::nullopt);
    // The text carries the enum's type name as a prefix, so it is not the bare action name.
    QCOMPARE(textOf(Action::Ctrl_U), QStringLiteral("BlueToothKeyboardQuickAction.Ctrl_U"));
    QCOMPARE(textOf(Action::Enter), QStringLiteral("BlueToothKeyboardQuickAction.Enter"));
}

// The rows pin one rule: each key-down adds the key to the held set and then fires every quick key
// that set completes, while a release only removes a key. The order of pressing therefore does not
// matter, and a chord still held fires again when a further key goes down.
void KeyboardManagerTest::quickKeys_data()
{
    QTest::addColumn<QList<HardwareKeyEvent>>("events");
    QTest::addColumn<QList<Action>>("expected");

    QTest::newRow("Control then J") << QList{ctrlDown(), down(Qt::Key_J)} << QList{Action::Ctrl_J};
    // J stays held without firing; the Control key-down completes the chord.
    QTest::newRow("J then Control") << QList{down(Qt::Key_J), ctrlDown()} << QList{Action::Ctrl_J};
    QTest::newRow("right Control") << QList{ctrlDown(kRightControl), down(Qt::Key_L)} << QList{Action::Ctrl_L};
    QTest::newRow("J alone") << QList{down(Qt::Key_J)} << QList<Action>{};
    // Repeat events do not evaluate the held set. If they did, this row would give three Ctrl_J
    // instead of one.
    QTest::newRow("repeat of a held J fires nothing more")
        << QList{ctrlDown(), down(Qt::Key_J), key(Qt::Key_J, Phase::repeat), key(Qt::Key_J, Phase::repeat)}
        << QList{Action::Ctrl_J};
    // J's key-down fires Ctrl_J. K's key-down then finds Control, J and K held and fires Ctrl_J
    // again as well as Ctrl_K, three actions in all.
    QTest::newRow("holding Control+J and pressing K")
        << QList{ctrlDown(), down(Qt::Key_J), down(Qt::Key_K)} << QList{Action::Ctrl_J, Action::Ctrl_J, Action::Ctrl_K};
    QTest::newRow("released J no longer fires")
        << QList{ctrlDown(), down(Qt::Key_J), up(Qt::Key_J), down(Qt::Key_U)} << QList{Action::Ctrl_J, Action::Ctrl_U};
    QTest::newRow("released Control ends the chord")
        << QList{ctrlDown(), ctrlUp(), down(Qt::Key_K)} << QList<Action>{};
    // The two Controls are held as separate keys by their side. Releasing 37 leaves 105 in the
    // set, so K still completes a chord.
    QTest::newRow("one Control released while the other is held")
        << QList{ctrlDown(kLeftControl), ctrlDown(kRightControl), ctrlUp(kLeftControl), down(Qt::Key_K)}
        << QList{Action::Ctrl_K};
    QTest::newRow("Enter alone") << QList{down(Qt::Key_Return)} << QList{Action::Enter};
    QTest::newRow("Control+Enter is Enter only") << QList{ctrlDown(), down(Qt::Key_Return)} << QList{Action::Enter};
    // The keypad flag rules out both key codes, so even Qt::Key_Return fires nothing when it comes
    // from the keypad.
    QTest::newRow("keypad Enter fires nothing")
        << QList{key(Qt::Key_Enter, Phase::down, true), key(Qt::Key_Return, Phase::down, true)} << QList<Action>{};
    // Enter is still in the held set when A goes down, so that key-down fires Enter a second time
    // although A itself means nothing.
    QTest::newRow("held Enter fires again with each key-down")
        << QList{down(Qt::Key_Return), down(Qt::Key_A)} << QList{Action::Enter, Action::Enter};
}

void KeyboardManagerTest::quickKeys()
{
    QFETCH(QList<HardwareKeyEvent>, events);
    QFETCH(QList<Action>, expected);

    // A fresh manager for each row, because keys left held at the end of one row would otherwise
    // join the chords of the next.
    CustomKeyboardManager manager(kDefaultBrand);
    QuickKeyRecorder recorder;
    manager.addListener(&recorder, &QuickKeyRecorder::onAction);
    // A false return lets the event travel on to the widgets. A true here would keep keys from the
    // text fields.
    for (const HardwareKeyEvent &event : std::as_const(events))
        QVERIFY2(!manager.hardwareKeyboardHandler(event), "a key event is never consumed");
    QCOMPARE(recorder.actions, expected);
}

// Registering the same pair twice is not merged: four registrations are made and each is called on
// its own.
void KeyboardManagerTest::listenersAreIdentifiedByOwnerAndMethod()
{
    CustomKeyboardManager manager(kDefaultBrand);
    QuickKeyRecorder first;
    QuickKeyRecorder second;
    manager.addListener(&first, &QuickKeyRecorder::onAction);
    manager.addListener(&first, &QuickKeyRecorder::onAction);
    manager.addListener(&first, &QuickKeyRecorder::onOther);
    manager.addListener(&second, &QuickKeyRecorder::onAction);

    manager.hardwareKeyboardHandler(down(Qt::Key_Return));
    QCOMPARE(first.actions.size(), 2);
    QCOMPARE(first.others.size(), 1);

    // Removes one of the two equal registrations, so the next event raises first.actions from 2 to
    // 3, not to 4. Three of the four registrations remain, as listenerCount() confirms at the end.
    manager.removeListener(&first, &QuickKeyRecorder::onAction);
    manager.removeListener(&second, &QuickKeyRecorder::onOther); // never added: nothing happens
    manager.hardwareKeyboardHandler(down(Qt::Key_A));            // Enter still held
    QCOMPARE(first.actions.size(), 3);
    QCOMPARE(first.others.size(), 2);
    QCOMPARE(second.actions.size(), 2);
    QCOMPARE(manager.listenerCount(), 3);
}

void KeyboardManagerTest::aListenerWhoseOwnerIsGoneIsSkipped()
{
    CustomKeyboardManager manager(kDefaultBrand);
    QuickKeyRecorder staying;
    auto *leaving = new QuickKeyRecorder;
    manager.addListener(leaving, &QuickKeyRecorder::onAction);
    manager.addListener(&staying, &QuickKeyRecorder::onAction);
    // The owner goes away without calling removeListener(). It was registered first, so the
    // manager comes across the dead entry before the live one and must go on past it.
    delete leaving;
    manager.hardwareKeyboardHandler(down(Qt::Key_Return));
    QCOMPARE(staying.actions, QList{Action::Enter});
}

// Here nobody calls the handler directly. The events go through the application as real ones do,
// and the manager has to pick them up by itself, once each, without keeping them from the field.
void KeyboardManagerTest::applicationKeyEventsAreSeenOnceAndStillReachTheField()
{
    testsupport::PreferenceFixture preferences;
    CustomKeyboardManager manager(kDefaultBrand);
    QVERIFY(waitForSettled(manager.init()));
    QuickKeyRecorder recorder;
    manager.addListener(&recorder, &QuickKeyRecorder::onAction);

    QLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.activateWindow();
    // Without an active window the line edit has no keyboard focus, and the typed letters would
    // not arrive.
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    // Keys are sent to the window, not to the widget, so they take the application's normal route
    // from window to focused widget. An event seen at both stops would show up as a doubled
    // action.
    QWindow *window = field.windowHandle();

    QTest::keyClick(window, Qt::Key_A);
    // For a Control modifier QTest also sends the Control key itself, down before J and up after
    // J's release. The chord is therefore complete here, and the later B finds no Control held.
    QTest::keyPress(window, Qt::Key_J, Qt::ControlModifier);
    QTest::keyRelease(window, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_B);
    QTest::keyClick(window, Qt::Key_Return);

    QCOMPARE(recorder.actions, (QList{Action::Ctrl_J, Action::Enter}));
    // Only the two plain letters leave text behind; the chord and Return add nothing to a line
    // edit.
    QCOMPARE(field.text(), QStringLiteral("ab"));
}

// No field or open keyboard is needed: close() on a temporary controller still announces itself,
// and names the custom keyboard with no value attached.
void KeyboardManagerTest::controllerCloseFiresCloseCustom()
{
    QObject receiver;
    QList<CustomKeyboardEvent> events;
    core::EventBusHelper::eventBus().on<CustomKeyboardEvent>(&receiver, [&events](const CustomKeyboardEvent &event) {
        events.append(event);
    });
    CustomKeyboardController().close();
    // Waits for the event instead of checking at once, since delivery may come after close() has
    // returned.
    QTRY_COMPARE(events.size(), 1);
    QCOMPARE(events.first().type, KeyboardEventType::close);
    QCOMPARE(events.first().keyboardType, KeyboardType::custom);
    QVERIFY(!events.first().value.has_value());
}

QTEST_MAIN(KeyboardManagerTest)
#include "tst_keyboard.moc"
