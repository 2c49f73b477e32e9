#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace article {

// Opens the look-up dialog of a word tapped on an article page. One look-up runs at a time
// (`busy`, owned by the page, is set until the look-up ends); `highlight` marks the word while
// its dialog is open and is called with an empty text when the dialog closes.
void openArticleWordLookUp(QWidget *page, const QString &word, bool *busy,
                           const std::function<void(const QString &)> &highlight);

} // namespace article
