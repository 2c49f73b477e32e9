/*
 * Shows an exported PDF below a fixed header, with a button that opens the share dialog. The page
 * obtains a PDF controller from the registry, and each load state change runs showState(), which
 * swaps the body in the stack: a state view while there is one to show, otherwise the panel from
 * buildPreview(). The PDF view displays a document that it gets from the controller, so the two
 * must be separated before the controller is removed, which the destructor does.
 */
#include "page/article/article_read_tab/pdf/PreviewPdfPage.h"

#include "common/audio/VideoPlayerController.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/pdf/ShareFileDialog.h"
#include "page/read/book/pdf_viewer/PdfViewerController.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/PdfViewBackground.h"
#include "widget/media/VideoPlayerViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;

namespace {

// About 0.707, the short side of an A-series sheet divided by its long side.
constexpr double kPageAspect = 1.0 / 1.414;
const QColor kBlue(0x1B, 0x88, 0xEE);

int px(double value)
{
    return int(std::lround(value));
}

} // namespace

void openPreviewPdfPage(QWidget *context, const QString &url, int wordNum)
{
    core::RouteUtils::push(context, new PreviewPdfPage(url, wordNum));
}

// The tag ends in the page's own address in hex, for instance "PreviewPdfPage_5f10". Two pages
// alive at once have different addresses, so neither finds the controller of the other.
PreviewPdfPage::PreviewPdfPage(QString url, int wordNum, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_wordNum(wordNum),
      m_controllerTag(QStringLiteral("PreviewPdfPage_") + QString::number(quintptr(this), 16))
{
    setObjectName(QStringLiteral("previewPdfPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new ArticlePageBackground(0.5, this);
    outer->addWidget(background);
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(background);
    header->setFixedHeight(px(SizeExtension::dh(46, 46)));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(px(SizeExtension::dw(8, 8)), 0, px(SizeExtension::dw(8, 8)), 0);
    const double icon = SizeExtension::dr(24, 24);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(icon, icon), header);
    back->setObjectName(QStringLiteral("previewBack"));
    connect(back, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
    row->addWidget(back);
    auto *title = plainLabel(QStringLiteral("打印预览"), core::widgetFont(SizeExtension::dr(17, 18), QFont::Bold),
                             QColor(0x19, 0x1D, 0x31), header);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    // An empty strip as wide as the back icon balances it, so the centred title sits in the middle
    // of the header.
    row->addSpacing(int(icon));
    column->addWidget(header);

    // The stack has to exist before ensureControllerLoaded(), which calls showState() and puts the
    // first body into it.
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    ensureControllerLoaded();
}

// The view is a child widget and is destroyed only after this body has run, in the QWidget
// destructor. It lets go of the document first, as the controller that supplied it is removed
// next.
PreviewPdfPage::~PreviewPdfPage()
{
    if (m_pdfView)
        m_pdfView->setDocument(nullptr);
    auto &registry = core::ControllerRegistry::instance();
    // The check covers the case that the controller was never put in or has already been taken
    // out.
    if (registry.isRegistered<reader::PdfViewerController>(m_controllerTag))
        registry.remove<reader::PdfViewerController>(m_controllerTag);
}

void PreviewPdfPage::ensureControllerLoaded()
{
    auto &registry = core::ControllerRegistry::instance();
    if (auto *existing = registry.find<reader::PdfViewerController>(m_controllerTag)) {
        m_controller = existing;
    } else {
        // Putting it in starts its download.
        m_controller = registry.put(new reader::PdfViewerController(m_url), m_controllerTag);
    }
    // Connected before the first showState(): later changes arrive through the signal, and a state
    // reached before this connection is picked up by the direct call.
    connect(m_controller, &core::BaseController::loadStateChanged, this, [this]() { showState(); });
    showState();
}

void PreviewPdfPage::showState()
{
    // The QPointer turns null when the controller is deleted elsewhere; the body on display then
    // stays.
    if (!m_controller)
        return;
    if (m_body) {
        // Taken out of the stack at once, since deleteLater() leaves the widget alive until
        // control returns to the event loop.
        m_stack->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
        // The view sits inside the old panel and goes with it. This is a plain pointer, so it must
        // be cleared here, or the destructor would use a deleted view.
        m_pdfView = nullptr;
    }
    QPointer<reader::PdfViewerController> controller = m_controller;
    // A null result means that there is no state to report, and the preview is built instead. The
    // callback reloads through a guarded pointer, because the state view may outlast the
    // controller.
    QWidget *body = core::stateViewFor(m_controller->loadState(), m_controller->errorMessage(), [controller]() {
        if (controller)
            controller->safeLoadData();
    });
    if (!body)
        body = buildPreview();
    m_body = body;
    m_stack->addWidget(body);
    m_stack->setCurrentWidget(body);
}

QWidget *PreviewPdfPage::buildPreview()
{
    BoxStyle panelStyle;
    panelStyle.fill = QColor(255, 255, 255, 102);
    panelStyle.border = QColor(Qt::white);
    panelStyle.borderWidth = 1;
    panelStyle.radius = SizeExtension::r(16);
    panelStyle.topCornersOnly = true;
    auto *panel = new TapBox(panelStyle);
    panel->setObjectName(QStringLiteral("previewPanel"));
    auto *column = new QVBoxLayout(panel);
    const int pad = px(SizeExtension::dw(14, 14));
    column->setContentsMargins(pad, pad, pad, px(SizeExtension::dh(14, 20)));
    column->setSpacing(px(SizeExtension::dh(10, 12)));

    auto *titleRow = new QHBoxLayout;
    const double titleHeight = SizeExtension::dh(28, 28);
    // The width follows from the height by the picture's proportions: a height of 28 gives 28 *
    // 240 / 56 = 120.
    auto *titleImage = new core::AssetIconView(QStringLiteral("assets/images/article/title.png"),
                                               QSizeF(titleHeight * 240 / 56, titleHeight), panel);
    titleRow->addWidget(titleImage, 0, Qt::AlignBottom);
    titleRow->addStretch();
    auto *count = plainLabel(QString::number(m_wordNum) + QStringLiteral("词"),
                             core::widgetFont(SizeExtension::dr(14, 15), QFont::Medium), kBlue, panel);
    count->setObjectName(QStringLiteral("previewWordCount"));
    titleRow->addWidget(count, 0, Qt::AlignBottom);
    column->addLayout(titleRow);

    m_pdfView = new QPdfView;
    m_pdfView->setObjectName(QStringLiteral("previewPdfView"));
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    core::showBehindPages(m_pdfView);
    m_pdfView->setDocument(m_controller->document());
    auto *box = new media::AspectRatioBox(m_pdfView, kPageAspect);
    column->addWidget(box, 1);
    QPdfPageNavigator *navigator = m_pdfView->pageNavigator();
    QPointer<reader::PdfViewerController> controller = m_controller;
    // QPdfPageNavigator counts pages from 0 and the controller from 1, hence the + 1 here and the
    // - 1 in the jump callback below. The first page is reported as 1, and a jump to 3 goes to
    // index 2.
    connect(navigator, &QPdfPageNavigator::currentPageChanged, this, [controller](int page) {
        if (controller)
            controller->onPdfPageChanged(page + 1);
    });
    // Comes after setDocument(), so that the page count and the current page belong to the
    // document on display.
    controller->onPdfViewerReady(controller->document()->pageCount(), navigator->currentPage() + 1,
                                 [navigator](int pageNumber) { navigator->jump(pageNumber - 1, QPointF()); });

    BoxStyle buttonStyle;
    buttonStyle.gradient = std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF));
    buttonStyle.verticalGradient = true;
    buttonStyle.radius = -1;
    auto *button = new TapBox(buttonStyle, panel);
    button->setObjectName(QStringLiteral("previewExport"));
    button->setTappable(true);
    auto *buttonRow = new QHBoxLayout(button);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto *text = plainLabel(QStringLiteral("导出PDF"), core::widgetFont(SizeExtension::r(16), QFont::Medium), Qt::white, button);
    text->setAlignment(Qt::AlignCenter);
    buttonRow->addWidget(text);
    // The button keeps to the turned window's scale.
    const auto fitButton = [button, text]() {
        button->setFixedSize(px(SizeExtension::r(315)), px(SizeExtension::r(46)));
        text->setFont(core::widgetFont(SizeExtension::r(16), QFont::Medium));
    };
    fitButton();
    // The button is the context object, so the connection ends with it when showState() replaces
    // the panel.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, button, fitButton);
    connect(button, &TapBox::clicked, this, [this]() { tapExport(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    return panel;
}

void PreviewPdfPage::tapExport()
{
    // Shares the URL that the page was opened with; no new export is started.
    showShareFileDialog(this, m_url);
}

} // namespace article
