#pragma once

// Steps of the request pipeline that need not wait a turn of the event loop: most interceptors
// answer at once, and a request that waited one turn per interceptor spent more time queued
// than being signed, sent and decrypted.

#include "core/async/Future.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace net {

// Runs `step` (which returns a Future) on the value of `future` at once when the value is
// already there; otherwise from the event loop, as Future::then does. A failure passes on
// without running `step`, and an exception of `step` becomes the returned Future's failure.
template <typename T, typename F>
auto followSettled(const core::Future<T> &future, QObject *context, F step)
    -> decltype(step(std::declval<const T &>()))
{
    using Next = decltype(step(std::declval<const T &>()));
    if (!future.isSettled())
        return future.then(context, std::move(step));
    if (future.isFailed())
        return Next::failed(*future.failure());
    try {
        return step(*future.result());
    } catch (...) {
        return Next::failed(core::detail::failureFromException(std::current_exception()));
    }
}

// Passes `value` through `hooks` in order, `call(hook, value)` giving each hook's Future; only
// a hook whose answer is still pending makes the chain wait for the event loop.
template <typename T, typename Hook, typename Call>
core::Future<T> runHooks(QObject *context, const std::vector<std::shared_ptr<Hook>> &hooks, std::size_t from,
                         T value, Call call)
{
    auto current = core::Future<T>::resolved(std::move(value));
    for (std::size_t i = from; i < hooks.size(); ++i) {
        const auto hook = hooks[i];
        current = followSettled(current, context, [&call, hook](const T &in) { return call(*hook, in); });
        if (!current.isSettled())
            return current.then(context, [context, hooks, i, call](const T &out) {
                return runHooks(context, hooks, i + 1, out, call);
            });
    }
    return current;
}

// Settles `promise` with the outcome of `future`: at once when it has settled, otherwise as soon
// as it settles. The value is handed on, not copied.
template <typename T>
void settleWith(const core::Promise<T> &promise, const core::Future<T> &future)
{
    promise.follow(future);
}

} // namespace net
