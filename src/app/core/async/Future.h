#pragma once

// The project's one asynchronous style.
//
// A Future<T> is a single-shot result that is either a value or a Failure. Every step
// attached with then/onFailed/finally names a context QObject: the step runs on the UI
// thread, always from the event loop (never re-entrantly inside the call that settled
// the future), and it is dropped when the context has been destroyed by then. A dropped
// step also stops the chain behind it, so work that finishes after its page or
// controller has closed never touches a freed object.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// Why an asynchronous step failed. `message` is fit to show a learner (Chinese where it is
// the system's own text); `code` lets callers tell failures apart ("network", "server",
// "not_implemented", ...). Never put a token, key or signature into either.
struct Failure {
    QString message;
    QString code;
    QVariant details;

    static Failure of(QString message, QString code = {}, QVariant details = {})
    {
        return Failure{std::move(message), std::move(code), std::move(details)};
    }
};

template <typename T>
class Future;
template <typename T>
class Promise;
inline Future<void> whenAll(const std::vector<Future<void>> &futures);

namespace detail {

template <typename T>
struct Stored {
    using type = T;
};
template <>
struct Stored<void> {
    using type = std::monostate;
};

template <typename T>
struct State {
    std::optional<typename Stored<T>::type> value;
    std::optional<Failure> failure;
    std::vector<std::function<void()>> waiters;
    // A state that passes on another one's value refers to the state that holds it instead of
    // keeping a copy: an answer of thousands of records goes down a chain without being copied
    // at each step. Always the holder itself, never a state that refers on.
    std::shared_ptr<State> source;

    bool settled() const { return value.has_value() || failure.has_value() || source != nullptr; }
    const std::optional<typename Stored<T>::type> &stored() const { return source ? source->value : value; }

    // Waiters hold their state weakly: a chain that never settles (its step's context went
    // away) must not keep itself alive through its own waiter list.
    void whenSettled(std::function<void()> waiter)
    {
        if (settled())
            waiter();
        else
            waiters.push_back(std::move(waiter));
    }

    void notify()
    {
        auto pending = std::move(waiters);
        waiters.clear();
        for (auto &waiter : pending)
            waiter();
    }
};

template <typename R>
struct Unwrap {
    using type = R;
    static constexpr bool isFuture = false;
};
template <typename U>
struct Unwrap<Future<U>> {
    using type = U;
    static constexpr bool isFuture = true;
};

// Runs `step` on the context's thread from the event loop, unless the context is gone.
inline void post(const QPointer<QObject> &context, std::function<void()> step)
{
    if (!context)
        return;
    QMetaObject::invokeMethod(
        context.data(),
        [context, step = std::move(step)]() {
            if (context)
                step();
        },
        Qt::QueuedConnection);
}

inline Failure failureFromException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return Failure::of(QString::fromUtf8(e.what()), QStringLiteral("exception"));
    } catch (...) {
        return Failure::of(QStringLiteral("unknown error"), QStringLiteral("exception"));
    }
}

} // namespace detail

template <typename T>
class Promise {
public:
    Promise() : m_state(std::make_shared<detail::State<T>>()) {}

    Future<T> future() const { return Future<T>(m_state); }
    bool isSettled() const { return m_state->settled(); }

    // The first resolve or reject wins; later ones are ignored.
    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    void resolve(U value) const
    {
        if (m_state->settled())
            return;
        m_state->value.emplace(std::move(value));
        m_state->notify();
    }

    template <typename U = T, typename = std::enable_if_t<std::is_void_v<U>>>
    void resolve() const
    {
        if (m_state->settled())
            return;
        m_state->value.emplace();
        m_state->notify();
    }

    void reject(Failure failure) const
    {
        if (m_state->settled())
            return;
        m_state->failure.emplace(std::move(failure));
        m_state->notify();
    }

    // Settles like `source` once it settles (at once when it has): a value is shared, not copied.
    void follow(const Future<T> &source) const;

private:
    template <typename U>
    friend class Future;

    // Settles with the outcome of a settled state.
    void settleFrom(const std::shared_ptr<detail::State<T>> &settled) const
    {
        if (m_state->settled())
            return;
        if (settled->failure) {
            m_state->failure = settled->failure;
        } else {
            m_state->source = settled->source ? settled->source : settled;
        }
        m_state->notify();
    }

    std::shared_ptr<detail::State<T>> m_state;
};

template <typename T>
class Future {
public:
    using ValueType = T;

    Future() : m_state(std::make_shared<detail::State<T>>()) {}
    explicit Future(std::shared_ptr<detail::State<T>> state) : m_state(std::move(state)) {}

    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    static Future resolved(U value)
    {
        Promise<T> p;
        p.resolve(std::move(value));
        return p.future();
    }
    template <typename U = T, typename = std::enable_if_t<std::is_void_v<U>>>
    static Future resolved()
    {
        Promise<T> p;
        p.resolve();
        return p.future();
    }
    static Future failed(Failure failure)
    {
        Promise<T> p;
        p.reject(std::move(failure));
        return p.future();
    }

    bool isSettled() const { return m_state->settled(); }
    bool isFailed() const { return m_state->failure.has_value(); }
    // Only meaningful once settled; used by tests and by code that already waited.
    const std::optional<Failure> &failure() const { return m_state->failure; }
    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    const std::optional<U> &result() const
    {
        return m_state->stored();
    }

    // Runs `step` with the value once it arrives. `step` may return nothing, a value or
    // another Future; the returned Future settles with that. A failure skips `step` and
    // passes on unchanged.
    template <typename F>
    auto then(QObject *context, F step) const
    {
        using R = decltype(invokeWithValue(step, std::declval<const T *>()));
        using U = typename detail::Unwrap<R>::type;
        Promise<U> next;
        QPointer<QObject> guard(context);
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), guard, next, step = std::move(step)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            if (state->failure) {
                next.reject(*state->failure);
                return;
            }
            detail::post(guard, [state, next, step]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) {
                        invokeOn(step, std::move(state));
                        next.resolve();
                    } else if constexpr (detail::Unwrap<R>::isFuture) {
                        pipe(invokeOn(step, std::move(state)), next);
                    } else {
                        next.resolve(invokeOn(step, std::move(state)));
                    }
                } catch (...) {
                    next.reject(detail::failureFromException(std::current_exception()));
                }
            });
        });
        return next.future();
    }

    // Sees a failure without handling it: the returned Future still fails.
    template <typename F>
    Future<T> onFailed(QObject *context, F observer) const
    {
        Promise<T> next;
        QPointer<QObject> guard(context);
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), guard, next, observer = std::move(observer)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            if (!state->failure) {
                copyInto(state, next);
                return;
            }
            detail::post(guard, [state, next, observer]() mutable {
                try {
                    observer(*state->failure);
                } catch (...) {
                }
                next.reject(*state->failure);
            });
        });
        return next.future();
    }

    // Turns a failure into a value (or another Future of the same type).
    template <typename F>
    Future<T> recover(QObject *context, F handler) const
    {
        Promise<T> next;
        QPointer<QObject> guard(context);
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), guard, next, handler = std::move(handler)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            if (!state->failure) {
                copyInto(state, next);
                return;
            }
            detail::post(guard, [state, next, handler]() mutable {
                using R = std::invoke_result_t<F &, const Failure &>;
                try {
                    if constexpr (std::is_void_v<R>) {
                        handler(*state->failure);
                        next.resolve();
                    } else if constexpr (detail::Unwrap<R>::isFuture) {
                        pipe(handler(*state->failure), next);
                    } else {
                        next.resolve(handler(*state->failure));
                    }
                } catch (...) {
                    next.reject(detail::failureFromException(std::current_exception()));
                }
            });
        });
        return next.future();
    }

    // Runs `step` after success or failure; the outcome passes on unchanged.
    template <typename F>
    Future<T> finally(QObject *context, F step) const
    {
        Promise<T> next;
        QPointer<QObject> guard(context);
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), guard, next, step = std::move(step)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            detail::post(guard, [state, next, step]() mutable {
                try {
                    step();
                } catch (...) {
                }
                copyInto(state, next);
            });
        });
        return next.future();
    }

    // Terminal form: one handler for each outcome.
    template <typename OnValue, typename OnFailure>
    void subscribe(QObject *context, OnValue onValue, OnFailure onFailure) const
    {
        QPointer<QObject> guard(context);
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), guard, onValue = std::move(onValue),
                              onFailure = std::move(onFailure)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            detail::post(guard, [state, onValue, onFailure]() mutable {
                try {
                    if (state->failure)
                        onFailure(*state->failure);
                    else
                        invokeOn(onValue, std::move(state));
                } catch (...) {
                }
            });
        });
    }

    // Drops the value, keeping only completion and failure.
    Future<void> toVoid() const
    {
        Promise<void> next;
        auto state = m_state;
        m_state->whenSettled([weak = std::weak_ptr(state), next]() {
            auto state = weak.lock();
            if (!state)
                return;
            if (state->failure)
                next.reject(*state->failure);
            else
                next.resolve();
        });
        return next.future();
    }

private:
    template <typename U>
    friend class Future;
    template <typename U>
    friend class Promise;
    friend Future<void> whenAll(const std::vector<Future<void>> &futures);

    template <typename F, typename V>
    static decltype(auto) invokeWithValue(F &step, const V *value)
    {
        if constexpr (std::is_void_v<T>)
            return step();
        else
            return step(*value);
    }

    // Runs `step` on the value of the settled `state`. When nothing but this step can reach the
    // value any more (no Future, Promise or other step holds its state), a step that takes the
    // value by value gets it moved; otherwise every step sees the one shared value.
    template <typename F>
    static decltype(auto) invokeOn(F &step, std::shared_ptr<detail::State<T>> state)
    {
        if constexpr (std::is_void_v<T>) {
            return step();
        } else {
            detail::State<T> &holder = state->source ? *state->source : *state;
            const bool onlyReader = state.use_count() == 1 && (!state->source || state->source.use_count() == 1);
            if (onlyReader)
                return step(std::move(*holder.value));
            return step(std::as_const(*holder.value));
        }
    }

    static void copyInto(const std::shared_ptr<detail::State<T>> &state, const Promise<T> &next)
    {
        next.settleFrom(state);
    }

    template <typename U>
    static void pipe(const Future<U> &from, const Promise<U> &to)
    {
        to.follow(from);
    }

    std::shared_ptr<detail::State<T>> m_state;
};

template <typename T>
void Promise<T>::follow(const Future<T> &source) const
{
    auto state = source.m_state;
    state->whenSettled([weak = std::weak_ptr(state), to = *this]() {
        if (auto settled = weak.lock())
            to.settleFrom(settled);
    });
}

// Completes when every future has succeeded, or fails with the first failure.
inline Future<void> whenAll(const std::vector<Future<void>> &futures)
{
    Promise<void> all;
    auto remaining = std::make_shared<std::size_t>(futures.size());
    if (futures.empty())
        all.resolve();
    for (const auto &future : futures) {
        // Only the promise is touched here, never a QObject, so no context is needed.
        future.m_state->whenSettled([weak = std::weak_ptr(future.m_state), all, remaining]() {
            auto state = weak.lock();
            if (!state)
                return;
            if (state->failure)
                all.reject(*state->failure);
            else if (--*remaining == 0)
                all.resolve();
        });
    }
    return all.future();
}

} // namespace core
