/*
 * Builds the tab where the contents of a PDF export are chosen, and runs its two actions. The
 * choices and both loading flags sit in the handler; the page itself keeps only the body on
 * display and a flag for a queued redraw. redraw() throws that body away and builds a new one from
 * the handler's values, so a change shows only once redraw() has run after it. Preview and export
 * both start with exportPdf(), then open the preview page or the share dialog, provided a URL came
 * back and the calling widget still exists.
 */
#include "page/article/article_read_tab/pdf/PDFTabPage.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/pdf/PreviewPdfPage.h"
#include "page/article/article_read_tab/pdf/ShareFileDialog.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace article {

using core::SizeExtension;

namespace {

const QString kSelectIcon = QStringLiteral("assets/svg/article/pdf_select.svg");
const QString kUnselectIcon = QStringLiteral("assets/svg/article/pdf_unselect.svg");
const QColor kDark(0x19, 0x1D, 0x31);
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kBlue(0x1B, 0x88, 0xEE);

// Rounds to the nearest whole pixel, halves away from zero: 10.5 gives 11, where a bare cast would
// cut it to 10.
int px(double value)
{
    return int(std::lround(value));
}

// The dashed line between the two groups of options.
class DashedDivider : public QWidget {
public:
    // The height of 1 matches the 1 px high dashes of paintEvent(); the width is left to the
    // layout.
    explicit DashedDivider(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor color(0xE2, 0xE4, 0xEA);
        // Each step of 8 is a 5 px dash and a 3 px gap, and the last dash is cut at the edge. At a
        // width of 20 the dashes start at 0, 8 and 16, the third only min(5, 20 - 16) = 4 px wide.
        for (double x = 0; x < width(); x += 5 + 3)
            painter.fillRect(QRectF(x, 0, std::min(5.0, width() - x), 1), color);
    }
};

} // namespace

QWidget *PDFTabHandler::buildContent()
{
    return new PDFTabPage(this);
}

// An export that yields no URL ends here without a dialog; nothing in this method tells the user
// about it.
core::Future<void> PDFTabHandler::printPdf(QWidget *context)
{
    // The export runs asynchronously and the widget may be closed meanwhile. The guard then reads
    // null and the dialog is skipped.
    QPointer<QWidget> guard(context);
    return exportPdf().then(controller(), [guard](const std::optional<QString> &url) {
        if (url && guard)
            showShareFileDialog(guard, *url);
    });
}

core::Future<void> PDFTabHandler::previewPdf(QWidget *context)
{
    QPointer<QWidget> guard(context);
    return exportPdf().then(controller(), [this, guard](const std::optional<QString> &url) {
        if (!url || !guard)
            return;
        const auto &detail = controller()->readDetail();
        // The detail is read when the export is done, not at the press. Without a detail, or
        // without a word count in it, the preview is given 0.
        const int wordNum = detail ? int(detail->wordNum.value_or(0)) : 0;
        // Not awaited: the button is ready again as soon as the page opens.
        openPreviewPdfPage(guard, *url, wordNum);
    });
}

PDFTabPage::PDFTabPage(PDFTabHandler *handler, QWidget *parent) : QWidget(parent), m_handler(handler)
{
    setObjectName(QStringLiteral("pdfTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Its sizes follow the window's scale, which a turn changes in steps (the window service's
    // size for the layout, then the window's own): drawn again after each, once the step's
    // events are through.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // exchange() sets the flag and returns its old value, so just the first change of a burst
        // queues a redraw. Two changes in a row give: false, queue; true, return; then one redraw.
        if (std::exchange(m_redrawQueued, true))
            return;
        // With the page as context object, Qt drops the queued call if the page is destroyed
        // before it runs.
        QMetaObject::invokeMethod(this, [this]() {
            // Cleared before redraw(), so that a scale change arriving from then on can queue a
            // new redraw instead of being swallowed.
            m_redrawQueued = false;
            redraw();
        }, Qt::QueuedConnection);
    });
    redraw();
}

// The loading flag belongs to the handler, so it still blocks a second preview when the page has
// been closed and built again while the first is on its way.
void PDFTabPage::onPreview()
{
    if (m_handler->previewLoading)
        return;
    // Must be set before redraw(), which reads it to decide whether the preview button gets its
    // spinner.
    m_handler->previewLoading = true;
    redraw();
    QPointer<PDFTabPage> self(this);
    // The handler is copied out because the callback may run after the page is gone: the flag is
    // reset either way, while the redraw that removes the spinner needs the page.
    PDFTabHandler *handler = m_handler;
    m_handler->previewPdf(this).finally(m_handler->controller(), [self, handler]() {
        handler->previewLoading = false;
        if (self)
            self->redraw();
    });
}

void PDFTabPage::onExport()
{
    // One export per press: a press while one is on its way would open a second share dialog.
    if (m_handler->exportLoading)
        return;
    m_handler->exportLoading = true;
    PDFTabHandler *handler = m_handler;
    // Unlike in onPreview() no redraw follows, as nothing that redraw() builds depends on
    // exportLoading.
    m_handler->printPdf(this).finally(m_handler->controller(), [handler]() { handler->exportLoading = false; });
}

// One tick box with its text; a tap changes the choice, then the tab is drawn again.
TapBox *PDFTabPage::optionBox(QWidget *parent, const QString &name, const QString &text, bool on, const QFont &font,
                              std::function<void()> toggle)
{
    auto *box = new TapBox(BoxStyle{}, parent);
    box->setObjectName(name);
    // Holds on the widget the same state that the icon shows, next to the object name by which the
    // box can be found.
    box->setProperty("checked", on);
    box->setTappable(true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::dw(6, 6)));
    row->addWidget(new core::AssetIconView(on ? kSelectIcon : kUnselectIcon, QSizeF(SizeExtension::r(18), SizeExtension::r(18)), box));
    row->addWidget(plainLabel(text, font, kDark, box));
    // The order matters: toggle() changes the handler first, and redraw() then reads the new
    // value. The whole tab is rebuilt, this box included, so other options that the handler
    // changed along with it show up too.
    connect(box, &TapBox::clicked, this, [this, toggle = std::move(toggle)]() {
        toggle();
        redraw();
    });
    return box;
}

// m_body is null on the first call, from the constructor; later calls replace the body that the
// previous one left there.
void PDFTabPage::redraw()
{
    if (m_body) {
        m_body->hide();
        // redraw() is often called from a click on a box inside the old body. Deleting that body
        // at once would destroy the sender while its signal is still being delivered, so it is
        // hidden now and deleted when control is back in the event loop.
        m_body->deleteLater();
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which is why the horizontal scroll bar can
    // stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int pad = px(SizeExtension::dw(16, 16));
    column->setContentsMargins(pad, px(SizeExtension::dh(8, 12)), pad, pad);
    column->setSpacing(px(SizeExtension::dh(12, 14)));

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(px(SizeExtension::dw(6, 6)));
    titleRow->addWidget(new core::AssetIconView(QStringLiteral("assets/svg/article/pdf_export.svg"),
                                                QSizeF(SizeExtension::r(20), SizeExtension::r(20)), content));
    titleRow->addWidget(plainLabel(QStringLiteral("导出打印"), core::widgetFont(SizeExtension::dr(16, 17), QFont::Bold), kDark, content));
    titleRow->addStretch();
    column->addLayout(titleRow);

    BoxStyle cardStyle;
    cardStyle.fill = QColor(Qt::white);
    cardStyle.radius = SizeExtension::r(12);
    auto *card = new TapBox(cardStyle, content);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(pad, pad, pad, pad);
    cardColumn->setSpacing(px(SizeExtension::dh(12, 14)));

    const QFont rowFont = core::widgetFont(SizeExtension::dr(15, 16), QFont::Medium);
    const QFont chipFont = core::widgetFont(SizeExtension::dr(13, 14));
    // 24 is the 18 of the tick icon plus the 6 of spacing in optionBox(), so the sub-options and
    // hints start about where the text of their main option does.
    const int indent = px(SizeExtension::dw(24, 24));
    // The toggles capture this copy of the pointer and so depend on the handler alone; the page
    // comes in only through optionBox().
    PDFTabHandler *handler = m_handler;
    cardColumn->addWidget(optionBox(card, QStringLiteral("includeOriginal"), QStringLiteral("打印原文"), handler->includeOriginal,
                                    rowFont, [handler] { handler->toggleOriginal(); }));
    // The sub-options are built and can be tapped whatever includeOriginal is. A rule that ties
    // them to the main option has to live in the handler's toggle methods, since this code just
    // draws each flag as it finds it.
    auto *subRow = new QHBoxLayout;
    subRow->setContentsMargins(indent, 0, 0, 0);
    subRow->setSpacing(px(SizeExtension::dw(18, 14)));
    subRow->addWidget(optionBox(card, QStringLiteral("includeCnTranslation"), QStringLiteral("包含中文翻译"),
                                handler->includeCnTranslation, chipFont, [handler] { handler->toggleCnTranslation(); }));
    subRow->addWidget(optionBox(card, QStringLiteral("includeExercises"), QStringLiteral("附带阅读练习题"), handler->includeExercises,
                                chipFont, [handler] { handler->toggleExercises(); }));
    subRow->addStretch();
    cardColumn->addLayout(subRow);
    auto *answerRow = new QHBoxLayout;
    answerRow->setContentsMargins(indent, 0, 0, 0);
    answerRow->addWidget(optionBox(card, QStringLiteral("includeExercisesAnswer"), QStringLiteral("附带练习题答案"),
                                   handler->includeExercisesAnswer, chipFont, [handler] { handler->toggleExercisesAnswer(); }));
    answerRow->addStretch();
    cardColumn->addLayout(answerRow);
    auto *hint = plainLabel(QStringLiteral("取消勾选可减少打印页数"), core::widgetFont(SizeExtension::dr(12, 13)), kGrey, card);
    hint->setContentsMargins(indent, 0, 0, 0);
    cardColumn->addWidget(hint);
    cardColumn->addWidget(new DashedDivider(card));
    cardColumn->addWidget(optionBox(card, QStringLiteral("includeHandout"), QStringLiteral("打印讲义（本篇积累素材）"),
                                    handler->includeHandout, rowFont, [handler] { handler->toggleHandout(); }));
    auto *notes = plainLabel(QStringLiteral("自动包含：重点单词+短语+句型"), chipFont, kDark, card);
    notes->setContentsMargins(indent, 0, 0, 0);
    cardColumn->addWidget(notes);
    auto *notesHint = plainLabel(QStringLiteral("适合线下背诵、摘抄笔记"), core::widgetFont(SizeExtension::dr(12, 13)), kGrey, card);
    notesHint->setContentsMargins(indent, 0, 0, 0);
    cardColumn->addWidget(notesHint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(px(SizeExtension::dw(14, 12)));
    // Captures by reference, which holds because the lambda is called only within this redraw().
    // The primary button is filled with a gradient, the other one is white with a blue border and
    // text.
    const auto button = [&](const QString &name, const QString &text, bool primary) {
        BoxStyle style;
        style.radius = -1;
        if (primary)
            style.gradient = std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF));
        else {
            style.fill = QColor(Qt::white);
            style.border = QColor(0x05, 0x9F, 0xFF);
        }
        auto *box = new TapBox(style, card);
        box->setObjectName(name);
        box->setTappable(true);
        box->setFixedHeight(px(SizeExtension::dh(40, 42)));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        // This stretch and the one after the label keep spinner and text together in the middle of
        // the button.
        row->addStretch();
        // The spinner joins the text rather than replacing it. The button stays tappable
        // meanwhile, and onPreview() ignores the press.
        if (!primary && m_handler->previewLoading) {
            auto *spinner = new browse::SmallSpinner(box);
            spinner->setObjectName(QStringLiteral("previewSpinner"));
            const int side = px(SizeExtension::r(24));
            spinner->setFixedSize(side, side);
            row->addWidget(spinner);
        }
        row->addWidget(plainLabel(text, core::widgetFont(SizeExtension::dr(15, 16), QFont::Medium),
                                  primary ? QColor(Qt::white) : QColor(0x05, 0x9F, 0xFF), box));
        row->addStretch();
        return box;
    };
    auto *preview = button(QStringLiteral("pdfPreview"), QStringLiteral("预览"), false);
    connect(preview, &TapBox::clicked, this, [this]() { onPreview(); });
    // Both buttons get the same stretch of 1 and so share the width of the row.
    buttons->addWidget(preview, 1);
    auto *exportButton = button(QStringLiteral("pdfExport"), QStringLiteral("导出PDF"), true);
    connect(exportButton, &TapBox::clicked, this, [this]() { onExport(); });
    buttons->addWidget(exportButton, 1);
    cardColumn->addLayout(buttons);
    column->addWidget(card);
    column->addStretch();
    // Called once the content has its layout and its children: a layout installed after
    // setWidget() would need an explicit show() of the content.
    scroll->setWidget(content);
    layout()->addWidget(scroll);
    // Remembered so that the next redraw() can find this body and remove it.
    m_body = scroll;
}

} // namespace article
