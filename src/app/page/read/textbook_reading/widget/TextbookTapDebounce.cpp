/*
 * Hands key, context and action to core::KeyedDebounce with the shared kTapDebounce delay, so
 * callers cannot choose another.
 */
#include "page/read/textbook_reading/widget/TextbookTapDebounce.h"

#include "core/utils/KeyedDebounce.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"

namespace textbook {

void debounceTap(const QString &key, QObject *context, std::function<void()> action)
{
    core::KeyedDebounce::debounce(key, kTapDebounce, context, std::move(action));
}

} // namespace textbook
