/*
 * Shows the making of a dubbing work in a dialog and the finished work in a tab. The dialog holds
 * a progress card and a success card in one stack; changes in the controller's counters lead to
 * refresh(), which fills the texts and the bar and picks the card. show() and close() keep track
 * of one dialog through a weak global pointer. The tab creates its detail controller when first
 * active and swaps its body between loading, content, empty and error views as that controller's
 * load state changes.
 */
#include "page/article/article_read_tab/article_listen/DubbingViews.h"

#include "common/navigation/Route.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/article_listen/DubbingController.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailView.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/StatePages.h"
#include "widget/dialog/DialogRoute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;

namespace {

const QString kSuccessBackground = QStringLiteral("assets/images/article/dubbing_success_background.png");
const QString kSuccessBadge = QStringLiteral("assets/images/article/dubbing_success_badge.png");
const QColor kDark(0x1D, 0x1D, 0x1F);

int px(double value)
{
    return int(std::lround(value));
}

QPointer<core::Route> g_dialogRoute;
// Weak, so it turns null by itself when the dialog is destroyed some other way than through
// close().
QPointer<DubbingGenerationDialog> g_dialog;

// The bar: its filled part, with a small white dot at its end.
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dubbingProgressBar"));
        setFixedHeight(px(SizeExtension::dr(10, 10)));
        setAccessibleName(QStringLiteral("录音上传进度"));
    }
    // Takes raw counts and limits them itself. With a total of 5 and 2 done the share is 0.4 and
    // the description reads "已上传2条，共5条".
    void setProgress(int total, int done)
    {
        m_share = dubbingProgressShare(total, done);
        setAccessibleDescription(QStringLiteral("已上传%1条，共%2条").arg(dubbingProgressDone(total, done)).arg(total));
        setProperty("share", m_share);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = height() / 2.0;
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0xE8, 0xF1, 0xFB), radius);
        // Nothing done means no filled part at all, not even the minimum one below.
        if (m_share <= 0)
            return;
        // Never narrower than the bar is high, so the round ends and the dot have room. On a bar
        // 200 wide and 10 high, 1 of 50 would be 4 wide and is drawn 10 wide.
        const QRectF filled(0, 0, std::max<qreal>(height(), width() * m_share), height());
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, QColor(0x18, 0xBD, 0xFF));
        gradient.setColorAt(1, QColor(0x05, 0x9F, 0xFF));
        core::fillRoundedRect(painter, filled, gradient, radius);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        // The dot sits in the middle of the rounded end, one radius in from the edge: for a filled
        // part 80 wide and 10 high its centre is at 75 and its radius 2.5.
        painter.drawEllipse(QPointF(filled.right() - radius, filled.center().y()), radius * 0.5, radius * 0.5);
    }

private:
    double m_share = 0;
};

// Paints the card some way below the widget's top and leaves the strip above it bare. The badge is
// laid out from the very top, so it stands out over the card's upper edge.
class SuccessCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0, SizeExtension::dr(30, 30), 0, 0);
        QPainterPath path;
        path.addRoundedRect(card, SizeExtension::dr(16, 16), SizeExtension::dr(16, 16));
        painter.setClipPath(path);
        core::paintAsset(painter, kSuccessBackground, card, core::BoxFit::cover);
    }
};

} // namespace

// Keeps the count between 0 and the total: 7 of 5 gives 5. The total is raised to at least 0
// first, because std::clamp needs a lower bound that is not above the upper one.
int dubbingProgressDone(int total, int done)
{
    return std::clamp(done, 0, std::max(total, 0));
}

// A share from 0 to 1, such as 1 of 4 giving 0.25. A total below 1 gives 0, which also avoids
// dividing by zero.
double dubbingProgressShare(int total, int done)
{
    if (total < 1)
        return 0;
    return double(dubbingProgressDone(total, done)) / total;
}

DubbingGenerationDialog::DubbingGenerationDialog(DubbingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("dubbingGenerationDialog"));
    m_stack = new QStackedLayout(this);
    build();
    if (controller) {
        controller->totalCount.watch(this, [this]() { refresh(); });
        controller->successCount.watch(this, [this]() { refresh(); });
        controller->isComplete.watch(this, [this]() { refresh(); });
    }
    // Takes in what the controller already held before the dialog was made, such as a total set at
    // the start of the run.
    refresh();
    // The window's other layout has sizes of its own: the cards are made again in them.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // The old cards leave the stack before the new ones come in, and build() then points the
        // members at the new widgets, so nothing here refers to the old ones when they are
        // deleted.
        for (QWidget *old : {m_progressView, m_successView}) {
            m_stack->removeWidget(old);
            old->deleteLater();
        }
        build();
        // The new labels are empty and the new bar stands at nothing until the current counts are
        // filled in.
        refresh();
    });
}

// Makes both cards at once, so that changing from progress to success is only a switch in the
// stack. It sets the label, bar and button members again, which refresh() relies on.
void DubbingGenerationDialog::build()
{
    setFixedWidth(px(SizeExtension::dr(300, 300)));
    m_progressView = new TapBox(BoxStyle{Qt::white, {}, false, {}, 1, SizeExtension::dr(16, 16)}, this);
    auto *progress = new QVBoxLayout(m_progressView);
    const int pad = px(SizeExtension::dr(20, 20));
    progress->setContentsMargins(pad, pad, pad, pad);
    progress->setSpacing(px(SizeExtension::dr(10, 10)));
    auto *title = plainLabel(kDubbingProgressTitle, core::widgetFont(SizeExtension::dr(17, 17), QFont::DemiBold), kDark,
                             m_progressView);
    title->setAlignment(Qt::AlignCenter);
    progress->addWidget(title);
    m_countText = plainLabel(QString(), core::widgetFont(SizeExtension::dr(13, 13)), QColor(0x66, 0x66, 0x66), m_progressView);
    m_countText->setObjectName(QStringLiteral("dubbingTotalText"));
    m_countText->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_countText);
    auto *barRow = new QHBoxLayout;
    barRow->setSpacing(px(SizeExtension::dr(8, 8)));
    auto *bar = new ProgressBar(m_progressView);
    // Kept as a plain QWidget, since ProgressBar is known only in this source file. refresh()
    // casts it back, so nothing but a ProgressBar may be stored here.
    m_bar = bar;
    barRow->addWidget(bar, 1);
    m_doneText = plainLabel(QString(), core::widgetFont(SizeExtension::dr(13, 13), QFont::Medium, true),
                            QColor(0x1B, 0x88, 0xEE), m_progressView);
    m_doneText->setObjectName(QStringLiteral("dubbingDoneText"));
    barRow->addWidget(m_doneText);
    progress->addLayout(barRow);
    m_stack->addWidget(m_progressView);

    auto *success = new SuccessCard(this);
    m_successView = success;
    auto *successColumn = new QVBoxLayout(success);
    // No top margin: the badge has to begin in the bare strip that SuccessCard leaves above the
    // card.
    successColumn->setContentsMargins(pad, 0, pad, pad);
    successColumn->setSpacing(px(SizeExtension::dr(12, 12)));
    const double badge = SizeExtension::dr(64, 64);
    successColumn->addWidget(new core::AssetIconView(kSuccessBadge, QSizeF(badge, badge), success), 0, Qt::AlignHCenter);
    auto *done = plainLabel(kDubbingDoneText, core::widgetFont(SizeExtension::dr(17, 17), QFont::DemiBold), kDark, success);
    done->setAlignment(Qt::AlignCenter);
    successColumn->addWidget(done);
    auto *view = new TapBox(
        BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)), false, {}, 1, -1}, success);
    view->setObjectName(QStringLiteral("dubbingViewWork"));
    view->setTappable(true);
    view->setFixedHeight(px(SizeExtension::dr(42, 42)));
    auto *viewRow = new QHBoxLayout(view);
    auto *viewText = plainLabel(kViewWorkText, core::widgetFont(SizeExtension::dr(15, 15), QFont::Medium), Qt::white, view);
    viewText->setAlignment(Qt::AlignCenter);
    // Lets the press through to the button under the text.
    viewText->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewRow->addWidget(viewText);
    // The true handed over here sets this way out apart from close(), which passes no result.
    connect(view, &TapBox::clicked, this, [this]() { core::closeDialog(this, true); });
    m_viewButton = view;
    successColumn->addWidget(view);
    m_stack->addWidget(success);
}

bool DubbingGenerationDialog::showsSuccess() const
{
    return m_stack->currentWidget() == m_successView;
}

// Works from the controller's current values, so it does not matter which of them changed or how
// often it is called. Without a controller it shows 0 on the progress card.
void DubbingGenerationDialog::refresh()
{
    const int total = m_controller ? m_controller->totalCount() : 0;
    const int done = m_controller ? m_controller->successCount() : 0;
    m_countText->setText(QStringLiteral("共%1条").arg(total));
    m_doneText->setText(QString::number(dubbingProgressDone(total, done)));
    static_cast<ProgressBar *>(m_bar)->setProgress(total, done);
    // The success card waits for isComplete and not for a full bar: after the last upload, at 5 of
    // 5, the work still has to be saved.
    m_stack->setCurrentWidget(m_controller && m_controller->isComplete() ? m_successView : m_progressView);
}

// Closes an earlier dialog first, so the global pointer never drops one that is still on screen.
core::Future<QVariant> DubbingGenerationDialog::show(QWidget *context, DubbingController *controller)
{
    close();
    auto *dialog = new DubbingGenerationDialog(controller);
    g_dialog = dialog;
    auto result = core::showDialog(context, dialog, false);
    g_dialogRoute = core::Route::of(dialog);
    return result;
}

void DubbingGenerationDialog::close()
{
    QPointer<DubbingGenerationDialog> dialog = g_dialog;
    // Cleared before the closing starts, so code that runs during it already finds isOpen() false.
    g_dialog.clear();
    g_dialogRoute.clear();
    if (dialog) {
        core::Route *route = core::Route::of(dialog);
        // A route that has already ended is left alone, which makes close() harmless after the
        // dialog was closed by its button.
        if (route && route->isActive())
            core::closeDialog(dialog);
    }
}

bool DubbingGenerationDialog::isOpen()
{
    // Follows the widget's life: after the button has closed the dialog, this stays true until the
    // widget is destroyed or close() is called.
    return !g_dialog.isNull();
}

DubbingGenerationDialog *DubbingGenerationDialog::current()
{
    return g_dialog.data();
}

// ---- works mode ----

ArticleDubbingWorksTab::ArticleDubbingWorksTab(ArticleReadTabController *controller, bool active, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_active(active)
{
    setObjectName(QStringLiteral("dubbingWorksTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    layout->addWidget(m_body);
    if (m_controller)
        m_controller->registerAudioPauseHandler(this, [this]() { return pausePlayback(); });
    // A tab made inactive loads nothing until setActive() turns it on.
    if (m_active)
        loadWorks();
}

ArticleDubbingWorksTab::~ArticleDubbingWorksTab()
{
    // Registered under this object's address with a callback that captures it, so it has to go
    // before the tab does.
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    // Deleted by hand after onClose(): left to the Qt parent, it would be freed only once this
    // class's own part was already gone.
    if (m_detail) {
        m_detail->onClose();
        delete m_detail;
        m_detail = nullptr;
    }
}

// Loads only on the change from inactive to active; being told true again does not load a second
// time.
void ArticleDubbingWorksTab::setActive(bool active)
{
    const bool turnedOn = active && !m_active;
    m_active = active;
    if (turnedOn)
        loadWorks();
}

// The first call creates and starts the detail controller. Later calls keep it and ask it to load
// again, so coming back to the tab picks up new works.
void ArticleDubbingWorksTab::loadWorks()
{
    if (!m_detail) {
        const qint64 bookId = m_controller ? m_controller->bookId() : 0;
        m_detail = new browse::DubbingDetailController({{QStringLiteral("bookId"), bookId}}, this);
        // Connected before onInit(), so a state change during the start is not missed; the direct
        // call after it puts up a view for the state before loading.
        connect(m_detail, &core::BaseController::loadStateChanged, this, [this]() { showState(); });
        showState();
        m_detail->onInit();
        return;
    }
    m_detail->safeLoadData();
}

core::Future<void> ArticleDubbingWorksTab::pausePlayback()
{
    // Before the first load there is no player to stop, and the settled future lets the caller
    // carry on.
    if (!m_detail)
        return core::Future<void>::resolved();
    return m_detail->pausePlayback();
}

// Turns the load state into one of four views and swaps the body only if the view differs from the
// one shown. The error view is the exception: it is made again each time, as its message may have
// changed.
void ArticleDubbingWorksTab::showState()
{
    if (!m_detail)
        return;
    const auto state = m_detail->loadState();
    const bool hasSentences = m_detail->sentenceCount() > 0;
    // 0 loading, 1 content, 2 empty, 3 error
    int shown = 0;
    // A load that succeeded but brought no sentences counts as empty.
    if (state == core::LoadState::success)
        shown = hasSentences ? 1 : 2;
    else if (state == core::LoadState::empty)
        shown = 2;
    else if (state == core::LoadState::error)
        shown = 3;
    // The content follows the controller by itself once shown.
    if (shown == m_shownState && shown != 3)
        return;
    m_shownState = shown;
    QWidget *next = nullptr;
    switch (shown) {
    case 1:
        next = new browse::DubbingDetailContent(m_detail, QColor(0xF5, 0xF5, 0xF7));
        break;
    case 2:
        next = new core::PageEmptyWidget;
        break;
    default: {
        // The project's own loading and error views (the error with its reload).
        QPointer<ArticleDubbingWorksTab> self(this);
        next = core::stateViewFor(shown == 3 ? core::LoadState::error : core::LoadState::loading, m_detail->errorMessage(),
                                  [self]() {
                                      // The view is deleted with a delay, so its reload callback
                                      // checks that both the tab and the controller are still
                                      // there.
                                      if (self && self->m_detail)
                                          self->m_detail->safeLoadData();
                                  });
        next->setObjectName(shown == 3 ? QStringLiteral("dubbingWorksError") : QStringLiteral("dubbingWorksLoading"));
        break;
    }
    }
    next->setParent(this);
    // replaceWidget() hands back the layout item of the old widget, and the caller has to free it;
    // the widget itself is not deleted by this.
    delete layout()->replaceWidget(m_body, next);
    // Deleted later, because the change may have been set off by the old view's own reload button,
    // whose handler is then still running.
    m_body->deleteLater();
    m_body = next;
    // setParent() leaves a widget hidden, so the new body has to be shown explicitly.
    m_body->show();
}

} // namespace article
