#pragma once

// The print preview "打印预览": the exported PDF page by page with the article's word count,
// and "导出PDF", which opens the share dialog. Each preview page has its own PDF controller.

#include <QString>

class QWidget;

namespace article {

// Pushes the preview of `url` over `context`.
void openPreviewPdfPage(QWidget *context, const QString &url, int wordNum);

} // namespace article
