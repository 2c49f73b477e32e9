#pragma once

// The process-wide keeper of the keyboard settings and the listener for hardware-keyboard
// quick keys.
//
// The answer fields always type with the system keyboard; the in-app `custom` and `handwrite`
// keyboards survive only as the next step of a keyboard-switch button (`nextKeyboardType`).
// Every key the hardware keyboard sends is watched, never consumed: Control+J/K/L/U and Enter
// become `BlueToothKeyboardQuickAction`s handed to the registered listeners (exercise toolbars,
// exercise engines, the hint pill), while the key still reaches the focused field.

#include "core/async/Future.h"
#include "core/utils/AppEvents.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

class QKeyEvent;

namespace core {
class PreferenceStore;
}

namespace interaction {

using core::ChangeKeyBoardEvent;
using core::CustomKeyboardEvent;
using core::KeyboardEventType;
using core::KeyboardType;

enum class BlueToothKeyboardQuickAction { Ctrl_J, Ctrl_K, Ctrl_L, Ctrl_U, Enter };
// "BlueToothKeyboardQuickAction.Ctrl_J" ...
QString textOf(BlueToothKeyboardQuickAction action);

// The stored name of a keyboard type: "system", "custom", "handwrite".
QString keyboardTypeName(KeyboardType type);
// The type a stored name stands for; none for an empty or unknown name.
std::optional<KeyboardType> keyboardTypeFromName(const QString &name);

// Puts a keyboard event on the application's event bus.
void fireKeyboardEvent(KeyboardEventType type, KeyboardType keyboardType);

// A key as the quick keys see it: the toolkit's key code, whether it sits on the keypad (the
// keypad Enter is not Enter), and for Control which of the two keys it is.
struct LogicalKey {
    int key = 0;
    bool keypad = false;
    quint32 side = 0;
    auto operator<=>(const LogicalKey &) const = default;
};

struct HardwareKeyEvent {
    enum class Phase { down, up, repeat };
    LogicalKey key;
    Phase phase = Phase::down;
};

class CustomKeyboardManager : public QObject {
    Q_OBJECT
public:
    // The channel whose builds offer no handwriting.
    static constexpr int kNoHandwriteBrandIndex = 15;

    static inline const QString kAllowChangeKey = QStringLiteral("allow_keyboard_change_key");
    static inline const QString kSoundEnabledKey = QStringLiteral("key_sound_enabled");
    static inline const QString kUseHandWriteKey = QStringLiteral("key_use_hand_write_keyboard");
    static inline const QString kCurrentTypeKey = QStringLiteral("key_current_keyboard_type");

    // The one manager of the application, made on first use.
    static CustomKeyboardManager &instance();

    // A manager of its own for the given channel (tests); the application uses `instance`.
    explicit CustomKeyboardManager(int appBrandIndex, QObject *parent = nullptr);

    // Starts watching the hardware keyboard and loads the keyboard preferences; the
    // application's entry starts it without waiting for it.
    core::Future<void> init();
    core::Future<void> initSharedPreferences();

    bool isUsingSystemKeyboard() const;
    KeyboardType nextKeyboardType() const;
    KeyboardType currentKeyboardType() const { return m_currentType; }
    bool allowChange() const { return m_allowChange; }
    bool useHandWrite() const { return m_useHandWrite; }
    bool isHandwriteKeyboardSupported() const { return m_appBrandIndex != kNoHandwriteBrandIndex; }
    bool preferencesLoaded() const { return m_preferences != nullptr; }

    void setCurrentKeyboardType(KeyboardType type, bool syncCustomLayout = true);
    void setUseHandWriteKeyboard(bool useHandWrite);
    void setIsSoundEnabled(bool enabled);

    // Quick-key listeners are identified by owner and method, so an owner removes what it
    // added by naming the same method again. A listener whose owner is gone is skipped.
    template <typename Owner>
    void addListener(Owner *owner, void (Owner::*method)(BlueToothKeyboardQuickAction))
    {
        static_assert(std::is_base_of_v<QObject, Owner>, "quick-key listeners are QObjects");
        m_listeners.push_back(std::make_shared<MemberListener<Owner>>(owner, method));
    }

    template <typename Owner>
    void removeListener(Owner *owner, void (Owner::*method)(BlueToothKeyboardQuickAction))
    {
        const MemberListener<Owner> wanted(owner, method);
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if ((*it)->sameAs(wanted)) {
                m_listeners.erase(it);
                return;
            }
        }
    }

    int listenerCount() const { return int(m_listeners.size()); }

    // One hardware key event; always reports it as not handled.
    bool hardwareKeyboardHandler(const HardwareKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Listener {
        virtual ~Listener() = default;
        virtual void call(BlueToothKeyboardQuickAction action) const = 0;
        virtual bool sameAs(const Listener &other) const = 0;
    };

    template <typename Owner>
    struct MemberListener : Listener {
        MemberListener(Owner *owner, void (Owner::*method)(BlueToothKeyboardQuickAction))
            : owner(owner), rawOwner(owner), method(method)
        {
        }
        void call(BlueToothKeyboardQuickAction action) const override
        {
            if (owner)
                (owner.data()->*method)(action);
        }
        bool sameAs(const Listener &other) const override
        {
            const auto *same = dynamic_cast<const MemberListener *>(&other);
            return same && same->rawOwner == rawOwner && same->method == method;
        }
        QPointer<Owner> owner;
        const Owner *rawOwner;
        void (Owner::*method)(BlueToothKeyboardQuickAction);
    };

    void notifyListeners(BlueToothKeyboardQuickAction action);
    void checkQuickKeys();
    bool isHeld(int key) const;
    bool isControlHeld() const;
    void store(const QString &key, const QVariant &value);

    int m_appBrandIndex;
    // Empty until the preferences are loaded; nothing is stored before.
    core::PreferenceStore *m_preferences = nullptr;
    bool m_allowChange = true;
    bool m_useHandWrite = false;
    KeyboardType m_currentType = KeyboardType::custom;
    std::set<LogicalKey> m_heldKeys;
    std::vector<std::shared_ptr<Listener>> m_listeners;
};

// The platform's Control key (on macOS the toolkit reports it as Meta).
int controlKeyCode();
// A key event of the toolkit as the quick keys see it.
HardwareKeyEvent hardwareKeyEventFrom(const QKeyEvent &event);
// Whether a key press is one of the Control chords of the quick keys (Control+J, K, L or U).
bool isQuickKeyChord(const QKeyEvent &event);

} // namespace interaction
