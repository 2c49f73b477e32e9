#include "page/article/article_read_tab/pdf/PreviewPdfPage.h"

namespace article {

void openPreviewPdfPage(QWidget *context, const QString &url, int wordNum)
{
    Q_UNUSED(context);
    Q_UNUSED(url);
    Q_UNUSED(wordNum);
}

} // namespace article
