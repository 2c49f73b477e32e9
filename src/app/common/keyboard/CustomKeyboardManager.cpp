/*
 * Keeps the keyboard settings and turns hardware key events into quick-key actions. init installs
 * the manager as the application's event filter and starts loading the preferences; until they
 * have loaded, the setters write nothing to the store. eventFilter converts key events with
 * hardwareKeyEventFrom, hardwareKeyboardHandler updates the set of held keys, and checkQuickKeys
 * compares that set with the chords and passes matches to the listeners. On the settings side, a
 * requested type is first corrected to what the channel and the change flag allow, then stored.
 */
#include "common/keyboard/CustomKeyboardManager.h"

#include "common/config/AppConfig.h"
#include "common/local/PreferenceStore.h"
#include "core/utils/EventBusHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <array>

namespace interaction {

namespace {

struct QuickKey {
    int key;
    BlueToothKeyboardQuickAction action;
    const char *consoleText;
};

// Checked in this order on every key-down; each looks at all keys held at that moment.
constexpr std::array<QuickKey, 4> kControlChords{{
    {Qt::Key_J, BlueToothKeyboardQuickAction::Ctrl_J, "Ctrl + J"},
    {Qt::Key_K, BlueToothKeyboardQuickAction::Ctrl_K, "Ctrl + K"},
    {Qt::Key_L, BlueToothKeyboardQuickAction::Ctrl_L, "Ctrl + L"},
    {Qt::Key_U, BlueToothKeyboardQuickAction::Ctrl_U, "Ctrl + U"},
}};

struct TypeName {
    KeyboardType type;
    const char *name;
};

// In declaration order of the keyboard types.
constexpr std::array<TypeName, 3> kTypeNames{{
    {KeyboardType::system, "system"},
    {KeyboardType::custom, "custom"},
    {KeyboardType::handwrite, "handwrite"},
}};

// A stored flag of another kind than a boolean counts as absent.
bool flagOr(const QVariantMap &values, const QString &key, bool fallback)
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

} // namespace

QString textOf(BlueToothKeyboardQuickAction action)
{
    // Indexed by the enum value, so the names must stay in the enum's order; at() throws for a
    // value beyond the fifth.
    static const std::array<const char *, 5> names{"Ctrl_J", "Ctrl_K", "Ctrl_L", "Ctrl_U", "Enter"};
    return QStringLiteral("BlueToothKeyboardQuickAction.") + QLatin1String(names.at(std::size_t(action)));
}

QString keyboardTypeName(KeyboardType type)
{
    for (const TypeName &entry : kTypeNames) {
        if (entry.type == type)
            return QLatin1String(entry.name);
    }
    return {};
}

std::optional<KeyboardType> keyboardTypeFromName(const QString &name)
{
    for (const TypeName &entry : kTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    return std::nullopt;
}

void fireKeyboardEvent(KeyboardEventType type, KeyboardType keyboardType)
{
    CustomKeyboardEvent event;
    event.type = type;
    event.keyboardType = keyboardType;
    core::EventBusHelper::eventBus().fire(event);
}

int controlKeyCode()
{
#ifdef Q_OS_MACOS
    // With Qt's default mapping on macOS, Key_Control stands for the Command key and Key_Meta for
    // the Control key.
    return Qt::Key_Meta;
#else
    return Qt::Key_Control;
#endif
}

bool isQuickKeyChord(const QKeyEvent &event)
{
#ifdef Q_OS_MACOS
    const Qt::KeyboardModifier control = Qt::MetaModifier;
#else
    const Qt::KeyboardModifier control = Qt::ControlModifier;
#endif
    // Reads the modifiers carried by the event itself, not the manager's held keys, so it needs no
    // manager. Enter alone is not a chord and gives false.
    if (!event.modifiers().testFlag(control))
        return false;
    return std::any_of(kControlChords.begin(), kControlChords.end(),
                       [&event](const QuickKey &chord) { return chord.key == event.key(); });
}

HardwareKeyEvent hardwareKeyEventFrom(const QKeyEvent &event)
{
    HardwareKeyEvent hardware;
    hardware.key.key = event.key();
    hardware.key.keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // Left and right Control are two keys; the scan code tells them apart.
    if (event.key() == controlKeyCode())
        hardware.key.side = event.nativeScanCode();
    // Tested before the event type because auto-repeat can also send releases; taking those as up
    // would drop a key that is still held down.
    if (event.isAutoRepeat())
        hardware.phase = HardwareKeyEvent::Phase::repeat;
    else
        hardware.phase = event.type() == QEvent::KeyPress ? HardwareKeyEvent::Phase::down : HardwareKeyEvent::Phase::up;
    return hardware;
}

CustomKeyboardManager &CustomKeyboardManager::instance()
{
    static auto *manager = new CustomKeyboardManager(core::AppConfig::appBrandIndex());
    return *manager;
}

CustomKeyboardManager::CustomKeyboardManager(int appBrandIndex, QObject *parent)
    : QObject(parent), m_appBrandIndex(appBrandIndex)
{
}

core::Future<void> CustomKeyboardManager::init()
{
    // A filter on the application object sees events bound for any object of the main thread, so
    // windows need not register themselves.
    if (auto *application = QCoreApplication::instance())
        application->installEventFilter(this);
    return initSharedPreferences().then(this, [this]() {
        setCurrentKeyboardType(KeyboardType::system, false);
    });
}

core::Future<void> CustomKeyboardManager::initSharedPreferences()
{
    auto &store = core::PreferenceStore::instance();
    return store.values().then(this, [this, &store](const QVariantMap &values) {
        // Set before the setters below are called, because store writes nothing while this pointer
        // is null.
        m_preferences = &store;
        m_allowChange = flagOr(values, kAllowChangeKey, true);
        setIsSoundEnabled(flagOr(values, kSoundEnabledKey, true));
        m_useHandWrite = flagOr(values, kUseHandWriteKey, false);
        const QVariant storedType = values.value(kCurrentTypeKey);
        const auto named = storedType.typeId() == QMetaType::QString ? keyboardTypeFromName(storedType.toString())
                                                                      : std::nullopt;
        m_currentType = named.value_or(m_useHandWrite ? KeyboardType::handwrite : KeyboardType::custom);
        // The type starts as system whatever was stored; passing false leaves the handwriting
        // preference alone.
        setCurrentKeyboardType(KeyboardType::system, false);
    });
}

bool CustomKeyboardManager::isUsingSystemKeyboard() const
{
    return !m_allowChange || m_currentType == KeyboardType::system;
}

KeyboardType CustomKeyboardManager::nextKeyboardType() const
{
    if (!m_allowChange)
        return KeyboardType::system;
    // Without handwriting the switch goes back and forth between system and custom; otherwise it
    // goes round system, custom, handwrite and back to system.
    if (!isHandwriteKeyboardSupported())
        return m_currentType == KeyboardType::system ? KeyboardType::custom : KeyboardType::system;
    switch (m_currentType) {
    case KeyboardType::system:
        return KeyboardType::custom;
    case KeyboardType::custom:
        return KeyboardType::handwrite;
    case KeyboardType::handwrite:
        return KeyboardType::system;
    }
    return KeyboardType::system;
}

void CustomKeyboardManager::setCurrentKeyboardType(KeyboardType type, bool syncCustomLayout)
{
    // On brand index 15 a request for handwrite becomes custom, and with syncing on it then sets
    // the handwriting preference to false, just as a direct request for custom would.
    if (!isHandwriteKeyboardSupported() && type == KeyboardType::handwrite)
        type = KeyboardType::custom;
    // With changes locked, any request ends as system and is stored as "system", while the
    // handwriting preference keeps its value.
    if (!m_allowChange) {
        if (type != KeyboardType::system)
            syncCustomLayout = false;
        type = KeyboardType::system;
    }
    m_currentType = type;
    store(kCurrentTypeKey, keyboardTypeName(type));
    if (!syncCustomLayout)
        return;
    // A switch to system matches neither branch, so the last choice between handwrite and custom
    // is remembered.
    if (type == KeyboardType::handwrite)
        setUseHandWriteKeyboard(true);
    else if (type == KeyboardType::custom)
        setUseHandWriteKeyboard(false);
}

void CustomKeyboardManager::setUseHandWriteKeyboard(bool useHandWrite)
{
    m_useHandWrite = isHandwriteKeyboardSupported() && useHandWrite;
    store(kUseHandWriteKey, m_useHandWrite);
}

void CustomKeyboardManager::setIsSoundEnabled(bool enabled) { store(kSoundEnabledKey, enabled); }

void CustomKeyboardManager::store(const QString &key, const QVariant &value)
{
    if (m_preferences)
        m_preferences->setValue(key, value);
}

bool CustomKeyboardManager::hardwareKeyboardHandler(const HardwareKeyEvent &event)
{
    switch (event.phase) {
    case HardwareKeyEvent::Phase::down:
        m_heldKeys.insert(event.key);
        checkQuickKeys();
        break;
    case HardwareKeyEvent::Phase::up:
        m_heldKeys.erase(event.key);
        break;
    // Repeats neither alter the held keys nor run the check, so keeping a chord pressed does not
    // fire it over and over.
    case HardwareKeyEvent::Phase::repeat:
        break;
    }
    return false;
}

void CustomKeyboardManager::checkQuickKeys()
{
    // The checks look at every key held, not at the key just pressed: each key-down while a
    // chord is held fires that chord again, and one key-down may fire several actions.
    const bool control = isControlHeld();
    // With Control and J held, pressing K fires Ctrl_J again and then Ctrl_K, in table order.
    for (const QuickKey &chord : kControlChords) {
        if (control && isHeld(chord.key)) {
            qDebug().noquote() << chord.consoleText;
            notifyListeners(chord.action);
        }
    }
    if (isHeld(Qt::Key_Return)) {
        qDebug().noquote() << "Enter";
        notifyListeners(BlueToothKeyboardQuickAction::Enter);
    }
}

bool CustomKeyboardManager::isHeld(int key) const
{
    // The side is not compared, so either Control key counts. With both held, releasing one leaves
    // the other's entry in the set and chords still work.
    return std::any_of(m_heldKeys.begin(), m_heldKeys.end(),
                       [key](const LogicalKey &held) { return held.key == key && !held.keypad; });
}

bool CustomKeyboardManager::isControlHeld() const { return isHeld(controlKeyCode()); }

void CustomKeyboardManager::notifyListeners(BlueToothKeyboardQuickAction action)
{
    // A copy, so that a listener removing itself cannot invalidate the walk.
    const auto listeners = m_listeners;
    // The copied shared pointers keep the entries alive during the walk: a listener removed by an
    // earlier one is still called this time, and one added now waits for the next action.
    for (const auto &listener : listeners)
        listener->call(action);
}

bool CustomKeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window first and then each widget it is offered to; the window
    // delivery is the one that stands for the key itself.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // spontaneous() is true only for events from the window system, so key events the application
    // sends itself are left out.
    if (keyEvent && event->spontaneous() && qobject_cast<QWindow *>(watched))
        hardwareKeyboardHandler(hardwareKeyEventFrom(*static_cast<QKeyEvent *>(event)));
    return QObject::eventFilter(watched, event);
}

} // namespace interaction
