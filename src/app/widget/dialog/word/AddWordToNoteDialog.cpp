/*
 * Shows a bottom sheet with the learner's notebooks and lets a tap add one word to a notebook or
 * take it out. show() puts the sheet in a WordDialogBarrier and pushes it as a route; the
 * constructor builds a stack of spinner, empty text and list, then starts the controller's load,
 * and its loaded signal fills the list through showNotebooks(). A tapped NotebookRow calls
 * choose(), which marks the sheet busy, runs the controller's toggle and closes the sheet on
 * success. The controller is the sheet's child but is detached when the sheet dies during a
 * change.
 */
#include "AddWordToNoteDialog.h"

#include "WordDialogParts.h"
#include "common/interaction/AddWordToNoteController.h"
#include "common/navigation/Navigator.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/DialogRoute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace interaction {

namespace {

using core::SizeExtension;

const QString kCollectedIcon = QStringLiteral("assets/svg/icon/collect.svg");
const QString kNotCollectedIcon = QStringLiteral("assets/svg/icon/collect_not.svg");
const QColor kTitleText(0x19, 0x1D, 0x31);
const QColor kGreyText(0x99, 0x99, 0x99);
const QColor kGrip(0xD8, 0xD8, 0xD8);
const QColor kDivider(0xEE, 0xEE, 0xEE);
const QColor kListGround(0xF5, 0xF7, 0xFA);
const QColor kPillBlue(0x05, 0x9F, 0xFF);

int px(double value) { return qRound(value); }

// A turning arc: the sheet's progress indicator while the notebooks load.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget *parent = nullptr) : QWidget(parent)
    {
        const int side = px(SizeExtension::r(32));
        setFixedSize(side, side);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this]() {
            // Twelve steps of 30 degrees at 80 ms each make a full turn in 0.96 s; the modulo
            // brings 330 + 30 back to 0.
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(core::widget_colors::kGradientEnd, SizeExtension::r(3));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const double inset = SizeExtension::r(3);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the negated start
        // turns the arc clockwise and 270 * 16 draws three quarters of the circle. The inset of a
        // full pen width keeps the stroke inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

// The outlined "已收藏" pill.
class CollectedPill : public QLabel {
public:
    CollectedPill() : QLabel(kCollectedPillText)
    {
        setFont(core::widgetFont(SizeExtension::dr(11, 11)));
        setAlignment(Qt::AlignCenter);
        const int hPad = px(SizeExtension::dw(6, 6));
        setContentsMargins(hPad, 0, hPad, 0);
        setFixedHeight(px(SizeExtension::dh(18, 18)));
        setStyleSheet(QStringLiteral("color: %1;").arg(kPillBlue.name()));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kPillBlue, 1));
        // Half a pixel in on each side puts the 1 px line on pixel centres, so it is not cut at
        // the edge. A pill 18 px high gives a box of 17 and a corner radius of 8.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        QLabel::paintEvent(event);
    }
};

// One notebook as a white card that handles the tap itself. The callback is called unchecked, so
// it must not be empty.
class NotebookRow : public QWidget {
public:
    NotebookRow(const AddWordToNoteController::Notebook &book, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(px(SizeExtension::h(106)));
        auto *row = new QHBoxLayout(this);
        const int pad = px(SizeExtension::dw(8, 8));
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(px(SizeExtension::dw(12, 10)));

        core::CustomNetworkImage::Options options;
        options.width = SizeExtension::r(68);
        options.height = SizeExtension::r(90);
        options.fit = core::BoxFit::cover;
        auto *cover = new core::CustomNetworkImage(book.bookCover.value_or(QString()), options);
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(cover, 0, Qt::AlignVCenter);

        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(0, px(SizeExtension::h(4)), 0, px(SizeExtension::h(4)));
        auto *name = new core::ElidedLabel(book.bookName.value_or(QString()));
        // Ignored lets the layout make the label narrower than its text, so a long name is elided
        // instead of widening the row past the sheet.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        name->setFont(core::widgetFont(SizeExtension::dr(15, 15), QFont::Bold));
        QPalette namePalette = name->palette();
        namePalette.setColor(QPalette::WindowText, kTitleText);
        name->setPalette(namePalette);
        name->setForegroundRole(QPalette::WindowText);
        texts->addWidget(name);
        texts->addStretch();
        auto *count = new QLabel(QStringLiteral("共%1词").arg(book.wordsNum.value_or(0)));
        count->setFont(core::widgetFont(SizeExtension::dr(13, 13)));
        count->setStyleSheet(QStringLiteral("color: %1;").arg(kGreyText.name()));
        texts->addWidget(count);
        row->addLayout(texts, 1);

        // Three cases: no value leaves the corner empty, true shows the pill with the collected
        // icon, false the not-collected icon alone.
        if (book.hasWord.has_value()) {
            auto *mark = new QHBoxLayout;
            mark->setSpacing(px(SizeExtension::dw(4, 4)));
            const double icon = SizeExtension::dr(18, 18);
            if (*book.hasWord) {
                mark->addWidget(new CollectedPill);
                mark->addWidget(new core::AssetIconView(kCollectedIcon, QSizeF(icon, icon)));
            } else {
                mark->addWidget(new core::AssetIconView(kNotCollectedIcon, QSizeF(icon, icon)));
            }
            auto *corner = new QVBoxLayout;
            corner->addLayout(mark);
            corner->addStretch();
            row->addLayout(corner);
        }
        // Runs after the layouts are attached, because only then are the widgets in them children
        // of the row and found here. Cover, labels and icons let the mouse through, so press and
        // release both reach the row.
        for (auto *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::r(8));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The small blue upright bar before the title.
class TitleBar : public QWidget {
public:
    TitleBar()
    {
        setFixedSize(px(SizeExtension::r(4)), px(SizeExtension::r(16)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), core::widget_colors::kGradientEnd, width() / 2.0);
    }
};

class Line : public QWidget {
public:
    Line(QColor color, QSize size) : m_color(std::move(color))
    {
        if (size.width() > 0)
            setFixedWidth(size.width());
        setFixedHeight(size.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), m_color, height() / 2.0);
    }

private:
    QColor m_color;
};

} // namespace

AddWordToNoteDialog::AddWordToNoteDialog(qint64 wordsBasicId, QString wordName, OnResult onResult, QWidget *parent)
    : QWidget(parent), m_controller(new AddWordToNoteController(wordsBasicId, std::move(wordName), this)),
      m_onResult(std::move(onResult)), m_content(new QStackedWidget)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(SizeExtension::h(8)), 0, 0);
    column->setSpacing(0);

    column->addWidget(new Line(kGrip, QSize(px(SizeExtension::w(28)), std::max(1, px(SizeExtension::h(3))))), 0,
                      Qt::AlignHCenter);

    auto *titleRow = new QHBoxLayout;
    const int inset = px(SizeExtension::dw(16, 16));
    titleRow->setContentsMargins(inset, px(SizeExtension::h(12)), inset, px(SizeExtension::h(12)));
    titleRow->setSpacing(px(SizeExtension::w(6)));
    titleRow->addWidget(new TitleBar);
    auto *title = new QLabel(kAddToNoteSheetTitle);
    title->setFont(core::widgetFont(SizeExtension::dr(17, 16), QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleText.name()));
    titleRow->addWidget(title, 1);
    m_busy = new ProgressRing;
    m_busy->setObjectName(QStringLiteral("sheetBusy"));
    m_busy->hide();
    titleRow->addWidget(m_busy);
    column->addLayout(titleRow);
    column->addWidget(new Line(kDivider, QSize(0, 1)));

    // Loading: a progress indicator; empty: "暂无词本"; else the scrolling rows.
    auto *spinnerPage = new QWidget;
    auto *spinnerBox = new QVBoxLayout(spinnerPage);
    m_spinner = new ProgressRing;
    spinnerBox->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The order of the pages is fixed: spinner 0, empty 1, list 2. content() and showNotebooks()
    // use these numbers, so the order must not change without them.
    m_content->addWidget(spinnerPage);

    auto *emptyPage = new QWidget;
    auto *emptyBox = new QVBoxLayout(emptyPage);
    const int emptyPad = px(SizeExtension::r(50));
    emptyBox->setContentsMargins(emptyPad, emptyPad, emptyPad, emptyPad);
    m_empty = new QLabel(kNoNotebookText);
    m_empty->setFont(core::widgetFont(SizeExtension::dr(14, 14)));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(kGreyText.name()));
    emptyBox->addWidget(m_empty, 0, Qt::AlignHCenter | Qt::AlignTop);
    emptyBox->addStretch();
    m_content->addWidget(emptyPage);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPage = new QWidget;
    m_listPage->setAutoFillBackground(true);
    QPalette ground = m_listPage->palette();
    ground.setColor(QPalette::Window, kListGround);
    m_listPage->setPalette(ground);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(inset, px(SizeExtension::h(12)), inset, px(SizeExtension::h(12)));
    m_list->setSpacing(px(SizeExtension::h(12)));
    m_list->addStretch();
    scroll->setWidget(m_listPage);
    scroll->viewport()->setAutoFillBackground(false);
    m_content->addWidget(scroll);
    column->addWidget(m_content, 1);

    connect(m_controller, &AddWordToNoteController::loaded, this, [this]() { showNotebooks(); });
    m_controller->load();
    // With a request running the spinner page stays until showNotebooks() picks another; no other
    // code switches the page after this.
    m_content->setCurrentIndex(m_controller->isLoading() ? 0 : 1);
}

AddWordToNoteDialog::Content AddWordToNoteDialog::content() const
{
    switch (m_content->currentIndex()) {
    case 0:
        return Content::loading;
    case 1:
        return Content::empty;
    default:
        return Content::list;
    }
}

int AddWordToNoteDialog::panelHeight(const QSize &windowSize)
{
    // A window of 1000 x 800 is landscape and gives 800 * 0.8 = 640; one of 400 x 800 gives 800 *
    // 0.6 = 480. A square window counts as portrait.
    const bool landscape = windowSize.width() > windowSize.height();
    return qRound(windowSize.height() * (landscape ? kLandscapeHeightShare : kPortraitHeightShare));
}

// Rows are added, not replaced, so this counts on one loaded signal per sheet. The index a row
// hands to choose() is its place in the controller's notebooks, whose order must therefore hold
// while the rows live.
void AddWordToNoteDialog::showNotebooks()
{
    const auto &books = m_controller->notebooks();
    for (int i = 0; i < int(books.size()); ++i) {
        auto *row = new NotebookRow(books[size_t(i)], [this, i]() { choose(i); });
        // The constructor's stretch stays the last item and keeps a short list at the top: with no
        // rows yet count() is 1 and the row goes in at 0, the next at 1.
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
    m_content->setCurrentIndex(books.empty() ? 1 : 2);
}

// The base class deletes the child objects after this body has run, so this is the last moment to
// release the controller; left as a child it would be destroyed in the middle of its change.
AddWordToNoteDialog::~AddWordToNoteDialog()
{
    // A change under way finishes without the sheet: its controller lives on until it settles
    // (choose() deletes it then), so the toast and the opener's result still come.
    if (m_controller->isChanging())
        m_controller->setParent(nullptr);
}

// isHidden() reads the indicator's own flag; isVisible() would also be false while the sheet
// itself is not on screen.
bool AddWordToNoteDialog::showsBusy() const { return !m_busy->isHidden(); }

// Disabled rows receive no mouse events, so no other notebook can be tapped while a change runs.
void AddWordToNoteDialog::showBusy(bool busy)
{
    m_busy->setVisible(busy);
    for (QWidget *row : std::as_const(m_rows))
        row->setEnabled(!busy);
}

void AddWordToNoteDialog::choose(int index)
{
    if (m_controller->isChanging())
        return;
    // Locals replace the members from here on: the continuations may run after the sheet is gone,
    // when self has turned null and the members can no longer be read.
    QPointer<AddWordToNoteDialog> self(this);
    AddWordToNoteController *controller = m_controller;
    const OnResult onResult = m_onResult;
    showBusy(true);
    // Success closes the sheet if it still exists and then reports, also when the learner has
    // closed it before; a failure does not call onResult. The last step deletes the controller
    // only when the sheet is gone, since the destructor has then detached it and left it without
    // an owner; a living sheet still owns it as a child.
    controller->toggle(index)
        .then(controller,
              [self, onResult](bool stillCollected) {
                  if (self)
                      core::closeDialog(self);
                  if (onResult)
                      onResult(stillCollected);
              })
        .onFailed(controller,
                  [self](const core::Failure &) {
                      // The failure has been reported; an open sheet may be tapped again.
                      if (self)
                          self->showBusy(false);
                  })
        .finally(controller, [self, controller]() {
            if (!self)
                controller->deleteLater();
        });
}

void AddWordToNoteDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double radius = SizeExtension::r(10);
    // The white shape reaches one radius below the widget, where painting is clipped, so only the
    // top corners look round: with a radius of 10 the lower curves begin at the bottom edge.
    core::fillRoundedRect(painter, QRectF(rect()).adjusted(0, 0, 0, radius), Qt::white, radius);
}

AddWordToNoteDialog *AddWordToNoteDialog::show(QWidget *context, qint64 wordsBasicId, const QString &wordName,
                                                 OnResult onResult)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    // Checked before anything is built, so there is nothing to delete; onResult is then never
    // called.
    if (!navigator)
        return nullptr;
    auto *sheet = new AddWordToNoteDialog(wordsBasicId, wordName, std::move(onResult));
    QPointer<AddWordToNoteDialog> guard(sheet);
    QPointer<core::Navigator> nav(navigator);
    // The panel's share of the window's height; the window's bottom safe-area inset is 0 here.
    const auto height = [guard, nav](int) { return guard && nav ? panelHeight(nav->size()) : 0; };
    // The barrier becomes the sheet's parent and places it at the bottom without margins. The
    // zeros switch off the least and greatest height in placeBox(), which still caps the panel at
    // the window.
    QPointer<QWidget> view(new WordDialogBarrier(sheet, WordFrame{true, {}, 0, 0}, height));
    navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                    [view](core::Route *) -> QWidget * { return view; }));
    return sheet;
}

} // namespace interaction
