#pragma once

// An observable value of a controller: views (or other controllers) watch it with a
// receiver, so the watch ends with the receiver. Setting an equal value notifies nobody;
// `refresh` notifies regardless (for values changed in place).

#include <QObject>

#include <concepts>
#include <memory>
#include <utility>

namespace core {

class ObservableSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};

template <typename T>
class Observable {
public:
    Observable() : m_signal(std::make_unique<ObservableSignal>()) {}
    explicit Observable(T initial) : m_value(std::move(initial)), m_signal(std::make_unique<ObservableSignal>()) {}

    const T &value() const { return m_value; }
    const T &operator()() const { return m_value; }

    void set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (m_value == value)
                return;
        }
        m_value = std::move(value);
        emit m_signal->changed();
    }
    Observable &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    // For a value changed in place (a list that was appended to).
    T &edit() { return m_value; }
    void refresh() { emit m_signal->changed(); }

    // Runs `onChange` (no arguments) after each change while `receiver` lives.
    template <typename F>
    QMetaObject::Connection watch(QObject *receiver, F onChange) const
    {
        return QObject::connect(m_signal.get(), &ObservableSignal::changed, receiver, std::move(onChange));
    }
    ObservableSignal *notifier() const { return m_signal.get(); }

private:
    T m_value{};
    std::unique_ptr<ObservableSignal> m_signal;
};

} // namespace core
