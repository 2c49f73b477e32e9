#include "page/article/article_read_tab/ArticleWordLookUp.h"

#include "common/interaction/WordClick.h"

#include <QPointer>
#include <QWidget>

namespace article {

void openArticleWordLookUp(QWidget *page, const QString &word, bool *busy,
                           const std::function<void(const QString &)> &highlight)
{
    if (*busy)
        return;
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return;
    *busy = true;
    highlight(trimmed);
    QPointer<QWidget> guard(page);
    interaction::WordTapOptions options;
    options.type = interaction::WordDialogType::article;
    options.onClose = [guard, highlight]() {
        if (guard)
            highlight(QString());
    };
    // Bound to the page: a page that closes first drops the step, and `busy` with it.
    interaction::WordClick::instance()
        .handleWordTap(page, trimmed, options)
        .finally(page, [busy]() { *busy = false; });
}

} // namespace article
