#include "BaseView.h"
#include "KeyboardConventions.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "core/base_theme/AssetPath.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/PageStateViews.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QPalette>
#include <QPointer>
#include <QStackedWidget>
#include <QFile>
#include <QHash>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kAppBarHeight = 56;
constexpr int kTitleSize = 16;
constexpr int kBackIconSize = 24;
constexpr int kBackSlotWidth = 48;
constexpr int kBackLeftPadding = 10;
const QString kBackIconAsset = QStringLiteral(":/assets/svg/back.svg");

// The back arrow's document, read once per path: the arrow is painted with every repaint of its
// page, and reading the file each time cost more than drawing it. The documents are children of
// the application object, so they go with it (a later application reads them again); the table
// only watches them. Null when there is no such file.
QSvgRenderer *backArrow(const QString &path)
{
    static QHash<QString, QPointer<QSvgRenderer>> documents;
    QPointer<QSvgRenderer> &document = documents[path];
    if (!document && QFile::exists(path))
        document = new QSvgRenderer(path, QCoreApplication::instance());
    return document;
}

// The back control: the back SVG when the assets carry it, else a drawn chevron; drawn in the
// title's colour when the page gives one (a dark page has a white title and back arrow).
class BackButton : public QToolButton {
public:
    // `tint` is asked at every paint, so a page that turns dark only needs to repaint.
    BackButton(std::function<std::optional<QColor>()> tint, QWidget *parent)
        : QToolButton(parent), m_tint(std::move(tint))
    {
        setObjectName(QStringLiteral("appBarBack"));
        setFixedSize(kBackSlotWidth, kBackSlotWidth);
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF icon(kBackLeftPadding, (height() - kBackIconSize) / 2.0, kBackIconSize, kBackIconSize);
        const std::optional<QColor> tint = m_tint ? m_tint() : std::nullopt;
        if (QSvgRenderer *back = backArrow(core::assetResourcePath(kBackIconAsset))) {
            if (!tint) {
                back->render(&painter, icon);
                return;
            }
            const qreal ratio = devicePixelRatioF();
            QImage glyph((icon.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            glyph.fill(Qt::transparent);
            {
                QPainter glyphPainter(&glyph);
                back->render(&glyphPainter);
                glyphPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                glyphPainter.fillRect(glyph.rect(), *tint);
            }
            glyph.setDevicePixelRatio(ratio);
            painter.drawImage(icon.topLeft(), glyph);
            return;
        }
        painter.setPen(QPen(tint.value_or(QColor(0x1D, 0x1D, 0x1F)), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = icon.center();
        painter.drawPolyline(QPolygonF{{c.x() + 4, c.y() - 8}, {c.x() - 4, c.y()}, {c.x() + 4, c.y() + 8}});
    }

private:
    std::function<std::optional<QColor>()> m_tint;
};

bool isNetworkUrl(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

} // namespace

QString routeTag(Route *route)
{
    return route ? route->id() : QString();
}

BaseViewWidget::BaseViewWidget(QWidget *parent) : RoutePage(parent)
{
    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(0, 0, 0, 0);
    m_frame->setSpacing(0);
    m_bodies = new QStackedWidget(this);
    m_frame->addWidget(m_bodies, 1);
}

BaseViewWidget::~BaseViewWidget() = default;

void BaseViewWidget::attachToRoute(Route *route)
{
    if (m_attached)
        return;
    m_attached = true;
    m_route = route;
    m_controller = resolveController(route);
    if (showAppBar() || isStatefulPage()) {
        m_appBar = buildAppBar();
        if (m_appBar)
            m_frame->insertWidget(0, m_appBar);
    }
    bindController();
    showBody();
}

void BaseViewWidget::ensureAttached()
{
    if (!m_attached)
        attachToRoute(Route::of(this));
}

void BaseViewWidget::showEvent(QShowEvent *event)
{
    ensureAttached();
    RoutePage::showEvent(event);
}

void BaseViewWidget::bindController()
{
    if (!m_controller)
        return;
    connect(m_controller, &BaseController::loadStateChanged, this, [this]() { showBody(); });
    connect(m_controller, &Controller::updated, this, [this]() {
        // The error message may change without a change of state.
        if (m_controller && m_controller->loadState() == LoadState::error)
            showBody();
    });
}

void BaseViewWidget::showBody()
{
    if (!m_controller) {
        replaceBody(buildLoadingView());
        return;
    }
    switch (m_controller->loadState()) {
    case LoadState::loading:
        replaceBody(buildLoadingView());
        break;
    case LoadState::empty:
        replaceBody(buildEmptyView());
        break;
    case LoadState::error: {
        QPointer<BaseController> controller = m_controller;
        std::function<void()> retry;
        if (m_controller->errorRetryable()) {
            retry = [controller]() {
                if (controller)
                    controller->safeLoadData();
            };
        }
        replaceBody(buildErrorView(m_controller->errorMessage(), std::move(retry)));
        break;
    }
    case LoadState::success:
        if (!m_content) {
            m_content = buildWidget();
            if (m_content)
                m_bodies->addWidget(m_content);
        }
        replaceBody(nullptr);
        if (m_content)
            m_bodies->setCurrentWidget(m_content);
        break;
    }
}

// State bodies are made anew each time; the content is kept.
void BaseViewWidget::replaceBody(QWidget *body)
{
    if (m_stateBody) {
        m_bodies->removeWidget(m_stateBody);
        m_stateBody->deleteLater();
    }
    m_stateBody = body;
    if (body) {
        m_bodies->addWidget(body);
        m_bodies->setCurrentWidget(body);
    }
}

void BaseViewWidget::rebuildContent()
{
    if (m_content) {
        m_bodies->removeWidget(m_content);
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (m_controller && m_controller->loadState() == LoadState::success)
        showBody();
}

QWidget *BaseViewWidget::currentBody() const
{
    return m_bodies->currentWidget();
}

QWidget *BaseViewWidget::buildLoadingView()
{
    return new PageLoadingWidget;
}

QWidget *BaseViewWidget::buildEmptyView()
{
    return new EmptyStateView;
}

QWidget *BaseViewWidget::buildErrorView(const QString &message, std::function<void()> onRetry)
{
    return new ErrorStateView(message, std::move(onRetry));
}

QWidget *BaseViewWidget::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(kAppBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *back = new BackButton([page = QPointer<BaseViewWidget>(this)]() -> std::optional<QColor> {
        return page ? page->titleColor() : std::nullopt;
    }, bar);
    setBackControl(back);
    connect(back, &QToolButton::clicked, this, [this]() { RouteUtils::pop(this); });
    row->addWidget(back);

    // A title made of a learner's or the server's names can be any length: it is cut with an
    // ellipsis rather than pushing the back control and the actions out of the bar.
    auto *title = new ElidedLabel(pageTitle(), bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(kTitleSize);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    if (const auto color = titleColor())
        title->setStyleSheet(QStringLiteral("color: %1;").arg(color->name()));
    row->addWidget(title, 1);

    // Actions at the end; an empty slot as wide as the back control keeps the title centred.
    const QList<QWidget *> actions = appBarActions();
    auto *end = new QWidget(bar);
    auto *endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *action : actions)
        endRow->addWidget(action);
    end->setMinimumWidth(kBackSlotWidth);
    row->addWidget(end);
    return bar;
}

PageDecoration BaseViewWidget::pageDecoration() const
{
    return PageDecoration{Qt::white,
                          {{0.0, QColor(0xEE, 0xF7, 0xFF)}, {0.5, QColor(0xF5, 0xF5, 0xF7)}, {1.0, QColor(0xF5, 0xF5, 0xF7)}}};
}

bool BaseViewWidget::isDarkMode() const
{
    // Qt 6.4 has no colour-scheme query; a dark window colour means a dark theme.
    return palette().color(QPalette::Window).lightness() < 128;
}

void BaseViewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PageDecoration decoration = pageDecoration();
    if (!isStatefulPage())
        decoration.color = Qt::white;
    painter.fillRect(rect(), decoration.color);
    if (!decoration.gradient.isEmpty()) {
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        gradient.setStops(decoration.gradient);
        painter.fillRect(rect(), gradient);
    }
    const QString url = isStatefulPage() ? QString() : backgroundImageUrl();
    if (url.isEmpty() || isNetworkUrl(url))
        return; // network backgrounds are drawn by the page's own network image
    const Qt::AspectRatioMode fit = backgroundImageFit().value_or(Qt::IgnoreAspectRatio);
    // The page is painted under every child that repaints (they are see-through): the picture
    // is read and scaled once per size, not on each of those paints.
    const QString key = QStringLiteral("pageBackground|%1|%2x%3|%4").arg(url).arg(width()).arg(height()).arg(int(fit));
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        const QPixmap image(core::assetResourcePath(url));
        if (image.isNull())
            return;
        scaled = image.scaled(size(), fit, Qt::SmoothTransformation);
        QPixmapCache::insert(key, scaled);
    }
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

} // namespace core
