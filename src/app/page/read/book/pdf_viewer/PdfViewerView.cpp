/*
 * Shows one PDF with its page row and share strip, following the load state of a controller kept
 * in the registry. ensureControllerLoaded() finds or creates that controller, bindController()
 * listens to it, and showState() switches between a state view and the content, which is built at
 * the first success. Page changes make a round trip: an arrow calls the controller, the controller
 * calls the navigator's jump, and the navigator's signal updates the number that the label
 * watches. The document belongs to the controller, so the viewer must let go of it before the
 * controller is removed.
 */
#include "PdfViewerView.h"

#include "PdfViewerController.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetIconView.h"
#include "widget/PdfViewBackground.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/dialog/PlatformDialog.h"
#include "common/audio/VideoPlayerController.h"
#include "widget/media/VideoPlayerViews.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

// Width to height of the page box.
constexpr double kPageAspect = 1.0 / 1.414;

// The white strip under the page row with its rounded top corners.
class ShareStrip : public ui::TapArea {
public:
    using TapArea::TapArea;

protected:
    // The rectangle is made taller by one radius, which pushes its lower corners outside the
    // widget where they are cut off. With a height of 100 and a radius of 24 it is 124 tall, so
    // the lower curves start at 100 and just the top corners look round.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double r = SizeExtension::r(24);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
        p.drawPath(path);
    }
};

} // namespace

// The tag contains the widget's own address in hexadecimal, so it differs from that of any other
// living view. The controller is loaded last because showState() puts its widgets into m_stack.
PdfViewerView::PdfViewerView(QString pdfUrl, bool showExportBar, QWidget *parent)
    : QWidget(parent), m_pdfUrl(std::move(pdfUrl)), m_showExportBar(showExportBar),
      m_tag(QStringLiteral("PdfViewerView_") + QString::number(quintptr(this), 16))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_showExportBar)
        column->addWidget(buildAppBar());
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    ensureControllerLoaded();
}

PdfViewerView::~PdfViewerView()
{
    // Child widgets are destroyed after this body has run, so the viewer would otherwise still
    // point at a document that goes with the controller.
    if (m_pdfView)
        m_pdfView->setDocument(nullptr);
    core::ControllerRegistry::instance().remove<PdfViewerController>(m_tag);
}

void PdfViewerView::ensureControllerLoaded()
{
    auto &registry = core::ControllerRegistry::instance();
    if (auto *existing = registry.find<PdfViewerController>(m_tag)) {
        // When the same controller is found again the binding is left alone; a second connect
        // would run showState() twice for every change.
        if (existing != m_controller) {
            m_controller = existing;
            bindController();
        }
        return;
    }
    m_controller = registry.put(new PdfViewerController(m_pdfUrl), m_tag);
    bindController();
}

void PdfViewerView::setPdfUrl(const QString &pdfUrl)
{
    if (pdfUrl == m_pdfUrl) {
        ensureControllerLoaded();
        return;
    }
    // Stored before the controller is recreated, because ensureControllerLoaded() builds the new
    // one from this member.
    m_pdfUrl = pdfUrl;
    recreateController();
}

// The order matters: the viewer releases the document, then the old controller leaves the
// registry. If it stayed there, ensureControllerLoaded() would find it under the unchanged tag and
// keep showing the old URL.
void PdfViewerView::recreateController()
{
    if (m_pdfView)
        m_pdfView->setDocument(nullptr);
    core::ControllerRegistry::instance().remove<PdfViewerController>(m_tag);
    m_controller = nullptr;
    ensureControllerLoaded();
}

void PdfViewerView::bindController()
{
    // The content holds the old controller's document and watches its page numbers, so it cannot
    // be reused. The two plain pointers into it are cleared here, since unlike m_content they do
    // not become null when their widgets are deleted.
    if (m_content) {
        m_stack->removeWidget(m_content);
        m_content->deleteLater();
        m_content = nullptr;
        m_pdfView = nullptr;
        m_pageLabel = nullptr;
    }
    connect(m_controller, &core::BaseController::loadStateChanged, this, [this] { showState(); });
    // Called once by hand, because the controller may have reached its current state before the
    // signal was connected.
    showState();
}

void PdfViewerView::showState()
{
    if (!m_controller)
        return;
    // The previous state view is replaced even if the new state is of the same kind, so its error
    // text is current. It is deleted later because this call may come from its own retry button.
    if (m_stateBody) {
        m_stack->removeWidget(m_stateBody);
        m_stateBody->deleteLater();
        m_stateBody = nullptr;
    }
    // The retry callback holds a guarded pointer, as the controller can be replaced while the
    // state view still exists.
    QPointer<PdfViewerController> controller = m_controller;
    QWidget *body = core::stateViewFor(m_controller->loadState(), m_controller->errorMessage(), [controller] {
        if (controller)
            controller->safeLoadData();
    });
    // No state view means that the content itself is to be shown. It is built once per controller
    // and afterwards just brought to the front.
    if (!body) {
        if (!m_content) {
            m_content = buildContent();
            m_stack->addWidget(m_content);
        }
        m_stack->setCurrentWidget(m_content);
        return;
    }
    m_stateBody = body;
    m_stack->addWidget(body);
    m_stack->setCurrentWidget(body);
}

QWidget *PdfViewerView::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(int(SizeExtension::h(48)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"),
                                           QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
    back->setTint(QColor(Qt::black));
    connect(back, &core::AssetIconButton::clicked, this, [this] { core::RouteUtils::pop(this); });
    auto *left = new QWidget;
    auto *leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->addWidget(back);
    leftRow->addStretch();
    // Three parts with an equal stretch of 1, the last one empty, keep the title in the middle of
    // the bar although there is a button on one side.
    row->addWidget(left, 1);
    auto *title = ui::label(QStringLiteral("导出pdf"), 18, Qt::black);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    row->addWidget(new QWidget, 1);
    return bar;
}

QWidget *PdfViewerView::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_pdfView = new QPdfView;
    m_pdfView->setPageMode(QPdfView::PageMode::SinglePage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_pdfView->setDocument(m_controller->document());
    core::showBehindPages(m_pdfView);
    auto *box = new media::AspectRatioBox(m_pdfView, kPageAspect);
    auto *boxHolder = new QWidget;
    auto *boxRow = new QHBoxLayout(boxHolder);
    boxRow->setContentsMargins(int(SizeExtension::w(10)), 0, int(SizeExtension::w(10)), 0);
    boxRow->addWidget(box);
    column->addWidget(boxHolder, 1);
    column->addSpacing(int(SizeExtension::h(15)));

    QPdfPageNavigator *navigator = m_pdfView->pageNavigator();
    QPointer<PdfViewerController> controller = m_controller;
    // The navigator counts pages from 0 and the controller from 1, so index 0 is reported as page
    // 1.
    connect(navigator, &QPdfPageNavigator::currentPageChanged, this, [controller](int page) {
        if (controller)
            controller->onPdfPageChanged(page + 1);
    });
    // The jump makes the opposite conversion: a request for page 3 goes to index 2. It keeps a
    // plain pointer to the navigator, which lives as long as m_pdfView; the controller must
    // therefore drop the jump or be removed before the viewer is deleted.
    controller->onPdfViewerReady(controller->document()->pageCount(), navigator->currentPage() + 1,
                                 [navigator](int pageNumber) { navigator->jump(pageNumber - 1, QPointF()); });

    auto *pageRow = new QHBoxLayout;
    pageRow->setSpacing(0);
    const QSizeF arrow(14, 14);
    auto *left = new core::AssetIconButton(QStringLiteral("assets/svg/book/read/pdf_left.svg"), arrow);
    auto *right = new core::AssetIconButton(QStringLiteral("assets/svg/book/read/pdf_right.svg"), arrow);
    left->setContentsMargins(8, 8, 8, 8);
    right->setContentsMargins(8, 8, 8, 8);
    connect(left, &core::AssetIconButton::clicked, this, [this] { tapPrevious(); });
    connect(right, &core::AssetIconButton::clicked, this, [this] { tapNext(); });
    m_pageLabel = ui::label({}, 14, Qt::black);
    pageRow->addStretch();
    pageRow->addWidget(left);
    pageRow->addSpacing(8);
    pageRow->addWidget(m_pageLabel);
    pageRow->addSpacing(8);
    pageRow->addWidget(right);
    pageRow->addStretch();
    column->addLayout(pageRow);
    const auto showPage = [this, controller] {
        if (controller && m_pageLabel)
            m_pageLabel->setText(QString::number(controller->pageNumber()) + QLatin1Char('/') +
                                 QString::number(controller->pageCount()));
    };
    controller->pageNumber.watch(m_pageLabel, showPage);
    controller->pageCount.watch(m_pageLabel, showPage);
    // The first text is set by hand, since onPdfViewerReady() stored the count and number before
    // the watches were added.
    showPage();
    column->addSpacing(int(SizeExtension::h(10)));

    auto *strip = new ShareStrip([this] { tapShare(); });
    auto *stripColumn = new QVBoxLayout(strip);
    stripColumn->setContentsMargins(int(SizeExtension::w(36)), int(SizeExtension::h(14)), int(SizeExtension::w(36)),
                                    int(SizeExtension::h(14)));
    auto *pill = new ui::GradientPill(QStringLiteral("生成PDF分享链接"), SizeExtension::r(14) / SizeExtension::fs(1));
    pill->setFixedHeight(int(SizeExtension::h(36)));
    pill->setRadius(22.5);
    // The pill is there for its looks: mouse events pass through it to the strip, so a tap on
    // either opens the share dialog.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    stripColumn->addWidget(pill);
    stripColumn->addSpacing(int(SizeExtension::h(20)));
    column->addWidget(strip);
    return content;
}

// Empty until the content has been built, for example while loading or after an error.
QString PdfViewerView::pageText() const { return m_pageLabel ? m_pageLabel->text() : QString(); }

void PdfViewerView::tapPrevious()
{
    if (m_controller)
        m_controller->previousPage();
}

void PdfViewerView::tapNext()
{
    if (m_controller)
        m_controller->nextPage();
}

// Without a login nothing more happens here. The link is stored in the controller first, because
// shareDialog() fills its text field from there.
void PdfViewerView::tapShare()
{
    if (!m_controller || !core::PlatformDialog::checkLogin(this))
        return;
    m_controller->shareText = m_controller->pdfUrl();
    shareDialog();
}

// Both buttons close the dialog after their action. Their connections use the panel as context, so
// the handlers end with it; the copy handler can hold the text field directly because the field is
// the panel's child.
void PdfViewerView::shareDialog()
{
    auto *panel = new QWidget;
    panel->setFixedSize(int(SizeExtension::r(200)), int(SizeExtension::r(200)));
    panel->setStyleSheet(QStringLiteral("background: white; border-radius: 12px;"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(15, 10, 15, 10);
    auto *field = new QLineEdit(m_controller->shareText);
    field->setReadOnly(true);
    field->setStyleSheet(QStringLiteral("background: #F2F2F2; border: none; border-radius: 8px; color: black;"));
    field->setFont(core::widgetFont(SizeExtension::fs(12)));
    auto *copy = new QPushButton(QStringLiteral("复制链接"));
    copy->setStyleSheet(QStringLiteral("background: #059FFF; color: white; border-radius: 16px; padding: 6px;"));
    auto *share = new QPushButton(QStringLiteral("分享到微信"));
    share->setStyleSheet(QStringLiteral("background: white; color: #999999; border: 1px solid #EEEEEE; "
                                        "border-radius: 16px; padding: 6px;"));
    column->addWidget(field);
    column->addWidget(copy);
    column->addWidget(share);
    // The page can be left or get another URL while the dialog is open, hence the guarded pointer
    // and the test before sharing.
    QPointer<PdfViewerController> controller = m_controller;
    QPointer<QWidget> dialog = panel;
    connect(copy, &QPushButton::clicked, panel, [field, dialog] {
        QGuiApplication::clipboard()->setText(field->text());
        core::showToast(QStringLiteral("链接已复制"));
        core::closeDialog(dialog);
    });
    connect(share, &QPushButton::clicked, panel, [controller, dialog] {
        if (controller)
            controller->shareToWeChat();
        core::closeDialog(dialog);
    });
    core::showDialog(this, panel);
}

} // namespace reader
