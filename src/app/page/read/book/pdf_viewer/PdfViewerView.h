#pragma once

// A PDF document given by its URL: the pages, a row to turn them with the page number, and a
// strip that offers the document's link for copying or sharing. Each view keeps its own
// controller in the registry under a tag of its own, so two views of one URL never share
// page numbers; the view deletes it when it goes or gets another URL.

#include "PdfViewerController.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPdfView;
class QStackedLayout;

namespace reader {



class PdfViewerView : public QWidget {
    Q_OBJECT
public:
    explicit PdfViewerView(QString pdfUrl, bool showExportBar = false, QWidget *parent = nullptr);
    ~PdfViewerView() override;

    // Another URL replaces the controller (and loads the new document); the same URL keeps it.
    void setPdfUrl(const QString &pdfUrl);
    QString pdfUrl() const { return m_pdfUrl; }
    QString controllerTag() const { return m_tag; }
    PdfViewerController *controller() const { return m_controller; }

    // For tests: the page row's text and arrows, the share strip.
    QString pageText() const;
    void tapPrevious();
    void tapNext();
    void tapShare();
    QPdfView *pdfView() const { return m_pdfView; }

private:
    void ensureControllerLoaded();
    void recreateController();
    void bindController();
    void showState();
    QWidget *buildAppBar();
    QWidget *buildContent();
    void shareDialog();

    QString m_pdfUrl;
    bool m_showExportBar;
    QString m_tag;
    QPointer<PdfViewerController> m_controller;
    QStackedLayout *m_stack = nullptr;
    QPointer<QWidget> m_stateBody;
    QPointer<QWidget> m_content;
    QPdfView *m_pdfView = nullptr;
    QLabel *m_pageLabel = nullptr;
};

} // namespace reader
