#pragma once

// The PDF tab: what the export contains ("打印原文" with its three sub-options, "打印讲义"),
// then "预览" (the print preview) or "导出PDF" (the share dialog). The choices live in the
// tab's handler, so they survive tab changes.

#include <QWidget>

#include <functional>

class QFont;

namespace article {

class PDFTabHandler;
class TapBox;

class PDFTabPage : public QWidget {
    Q_OBJECT
public:
    explicit PDFTabPage(PDFTabHandler *handler, QWidget *parent = nullptr);

    void onPreview();
    void onExport();
    void redraw();

private:
    TapBox *optionBox(QWidget *parent, const QString &name, const QString &text, bool on, const QFont &font,
                      std::function<void()> toggle);

    PDFTabHandler *m_handler;
    QWidget *m_body = nullptr;
    bool m_redrawQueued = false;
};

} // namespace article
