#pragma once

// The print preview "打印预览": the exported PDF page by page with the article's word count,
// and "导出PDF", which opens the share dialog. Each preview page keeps its own PDF controller
// in the registry under a tag of its own and deletes it when it goes.

#include "page/read/book/pdf_viewer/PdfViewerController.h"

#include <QPointer>
#include <QWidget>

class QPdfView;
class QStackedLayout;

namespace article {

class PreviewPdfPage : public QWidget {
    Q_OBJECT
public:
    PreviewPdfPage(QString url, int wordNum, QWidget *parent = nullptr);
    ~PreviewPdfPage() override;

    QString controllerTag() const { return m_controllerTag; }
    reader::PdfViewerController *controller() const { return m_controller; }
    QPdfView *pdfView() const { return m_pdfView; }
    void tapExport();

private:
    void ensureControllerLoaded();
    void showState();
    QWidget *buildPreview();

    QString m_url;
    int m_wordNum;
    QString m_controllerTag;
    QPointer<reader::PdfViewerController> m_controller;
    QStackedLayout *m_stack = nullptr;
    QPointer<QWidget> m_body;
    QPdfView *m_pdfView = nullptr;
};

// Pushes the preview of `url` over `context`.
void openPreviewPdfPage(QWidget *context, const QString &url, int wordNum);

} // namespace article
