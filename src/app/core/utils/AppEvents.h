#pragma once

// The events that travel on the application's event bus.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace core {

template <typename T>
struct BaseEvent {
    std::optional<T> value;
};

// A route or page name; empty when the current route has none.
struct OnRouteChangeEvent : BaseEvent<QString> {};

struct ChangeUnitStudyWordsEvent {};

struct ChangeNewWordStatusEvent : BaseEvent<QString> {
    int wordsBasicId = 0;
    int newWordStatus = 0; // 1: added to the new-word book, 0: removed
};

enum class KeyboardEventType { open, close, deleteWords };
enum class KeyboardType { custom, handwrite, system };
QString textOf(KeyboardEventType type);
QString textOf(KeyboardType type);

struct ChangeKeyBoardEvent {};

struct CustomKeyboardEvent : BaseEvent<QString> {
    KeyboardEventType type = KeyboardEventType::open;
    KeyboardType keyboardType = KeyboardType::custom;
};

// The new settings of a shown keyboard; the keyboard defines their keys.
struct CustomKeyboardUpdateEvent {
    QVariantMap settings;
};

struct CustomKeyboardWillCloseEvent : BaseEvent<QString> {};

// The new set of enabled characters.
struct CustomKeyboardEnableCharsChangedEvent : BaseEvent<QString> {};

struct NotifyChangeHandWriteEvent {};

} // namespace core
