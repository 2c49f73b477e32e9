#include "page/read/textbook_reading/widget/TextbookTapDebounce.h"

#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"

#include <QPointer>

namespace textbook {

void debounceTap(const QString &key, QObject *context, std::function<void()> action)
{
    // Stand-in until the process-wide keyed debounce is in place.
    Q_UNUSED(key)
    QPointer<QObject> guard(context);
    if (guard && action)
        action();
}

} // namespace textbook
