/*
 * Shows a dubbing work as a scrolling column of sentence cards over a bar with one play button.
 * Taps on a card or the button go to the controller, and the answer comes back through its
 * observables: a new detail rebuilds all cards, while a change of isPlaying or currentIndex only
 * restyles them. A scroll request is put off to the event loop and then animated to the card. A
 * card's position in the list is also its sentence index, which ties taps, highlighting and
 * scrolling together. The view and route functions at the end wrap this content as a page opened
 * by name.
 */
#include "page/article/study_record/dubbing_detail/DubbingDetailView.h"
#include "widget/SeeThroughScroll.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/MovingPicture.h"
#include "widget/StatePages.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

const QString kPlayingGif = QStringLiteral("assets/gif/play.gif");
const QString kSelectedIcon = QStringLiteral("assets/svg/icon/select.svg");
const QString kIdleIcon = QStringLiteral("assets/svg/icon/audio_grey.svg");
const QString kButtonPlayingIcon = QStringLiteral("assets/svg/icon/play.svg");
const QString kButtonIdleIcon = QStringLiteral("assets/svg/icon/stop.svg");
const QColor kHighlight(0x0F, 0xAE, 0xFF);
const QColor kEnglish(0x1D, 0x1D, 0x1F);
const QColor kChinese(0x77, 0x77, 0x77);

int px(double value)
{
    return int(std::lround(value));
}

// The translucent panel the cards scroll in: white at 60 % with a thin white border.
class DubbingPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = SizeExtension::dr(16, 16);
        QPainterPath path;
        // The box reaches one radius below the widget, so its lower corners are clipped away and
        // only the upper ones look round. With a height of 200 and a radius of 16 it ends at 216,
        // and the lower curves begin at 200, just out of sight. The half-pixel inset puts the
        // one-pixel border on whole pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, radius);
        path.addRoundedRect(box, radius, radius);
        painter.setClipRect(rect());
        painter.fillPath(path, QColor(255, 255, 255, 153));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPath(path);
    }
};

// The white bar over the lower edge, with a soft shadow above it.
class BottomBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int shadow = px(SizeExtension::dr(6, 6));
        // One row at a time, darker towards the bar. For a shadow of 6 rows the integer division
        // gives the alphas 1, 3, 5, 6, 8 and 10.
        for (int i = 0; i < shadow; ++i)
            painter.fillRect(QRect(0, i, width(), 1), QColor(0, 0, 0, 10 * (i + 1) / shadow));
        // The white begins below the shadow rows, so the bar's top layout margin includes them.
        painter.fillRect(rect().adjusted(0, shadow, 0, 0), Qt::white);
    }
};

} // namespace

// One sentence of the work: its mark, English and Chinese lines.
class DubbingSentenceCard : public article::TapBox {
public:
    DubbingSentenceCard(const SenItem &item, const QColor &background, QWidget *parent)
        : article::TapBox(article::BoxStyle{background, {}, false, {}, 1, SizeExtension::dr(10, 10)}, parent)
    {
        setObjectName(QStringLiteral("dubbingSentenceCard"));
        setTappable(true);
        auto *column = new QVBoxLayout(this);
        const int pad = px(SizeExtension::dr(12, 12));
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(px(SizeExtension::dr(4, 4)));
        auto *first = new QHBoxLayout;
        first->setSpacing(px(SizeExtension::dr(6, 6)));
        const int mark = px(SizeExtension::dr(16, 16));
        // A holder of fixed size keeps the text beside it from shifting when the mark changes
        // between the moving and the still picture.
        m_markHolder = new QWidget(this);
        m_markHolder->setFixedSize(mark, mark);
        m_markStack = new QStackedLayout(m_markHolder);
        m_gif = new core::MovingPicture(kPlayingGif, QSizeF(mark, mark), nullptr, m_markHolder);
        m_still = new core::AssetIconView(kIdleIcon, QSizeF(mark, mark), m_markHolder);
        // The first widget added to a stacked layout is the one it shows, so a new card begins
        // with the still mark.
        m_markStack->addWidget(m_still);
        m_markStack->addWidget(m_gif);
        first->addWidget(m_markHolder, 0, Qt::AlignTop);
        // A sentence without English text gets an empty label; the Chinese line below does the
        // same.
        m_english = article::plainLabel(item.sentenceEn.value_or(QString()),
                                        core::widgetFont(SizeExtension::dr(15, 16), QFont::Medium, true), kEnglish,
                                        this, true);
        m_english->setObjectName(QStringLiteral("dubbingEnglish"));
        first->addWidget(m_english, 1);
        column->addLayout(first);
        m_chinese = article::plainLabel(item.sentenceCn.value_or(QString()),
                                        core::widgetFont(SizeExtension::dr(13, 14)), kChinese, this, true);
        m_chinese->setObjectName(QStringLiteral("dubbingChinese"));
        // Indents the Chinese line by the mark and the gap after it, 16 + 6 = 22 before scaling,
        // so that it starts under the English text.
        m_chinese->setContentsMargins(px(mark + SizeExtension::dr(6, 6)), 0, 0, 0);
        column->addWidget(m_chinese);
    }

    // The moving picture needs both flags. A current sentence that is not playing, for example
    // after a pause, keeps the highlight with the selected icon; every other card shows the idle
    // icon and normal colours.
    void setState(bool current, bool playing)
    {
        // The cast gives both branches of the conditional one pointer type, as the two picture
        // classes differ.
        m_markStack->setCurrentWidget(current && playing ? static_cast<QWidget *>(m_gif) : m_still);
        m_still->setAssetPath(current ? kSelectedIcon : kIdleIcon);
        article::setLabelColor(m_english, current ? kHighlight : kEnglish);
        article::setLabelColor(m_chinese, current ? kHighlight : kChinese);
        // As dynamic properties the two states can be read through the plain QWidget pointers that
        // cards() returns.
        setProperty("current", current);
        setProperty("playingMark", current && playing);
    }

private:
    QWidget *m_markHolder;
    QStackedLayout *m_markStack;
    core::MovingPicture *m_gif;
    core::AssetIconView *m_still;
    QLabel *m_english;
    QLabel *m_chinese;
};

// Builds the fixed frame once; the cards are filled in by rebuildCards. A null controller is
// allowed and gives a page without cards whose button does nothing.
DubbingDetailContent::DubbingDetailContent(DubbingDetailController *controller, const QColor &backgroundColor,
                                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_background(backgroundColor)
{
    setObjectName(QStringLiteral("dubbingDetailContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, px(SizeExtension::dh(8, 8)), 0, 0);
    outer->setSpacing(0);
    auto *panel = new DubbingPanel(this);
    outer->addWidget(panel, 1);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    m_scroll = new QScrollArea(panel);
    m_scroll->setObjectName(QStringLiteral("dubbingScroll"));
    // The column follows the viewport's width, which suits the hidden horizontal scroll bar: only
    // vertical scrolling is left.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_columnLayout = new QVBoxLayout(m_column);
    // Used for the cards and for the bottom bar, so that their side margins agree.
    const int side = px(SizeExtension::dw(16, 12));
    m_columnLayout->setContentsMargins(side, px(SizeExtension::dh(12, 12)), side, 0);
    m_columnLayout->setSpacing(px(SizeExtension::dh(10, 10)));
    m_scroll->setWidget(m_column);
    // The cards lie on the translucent panel.
    core::letContentShowThrough(m_scroll);
    panelLayout->addWidget(m_scroll, 1);

    auto *bar = new BottomBar(panel);
    bar->setObjectName(QStringLiteral("dubbingBottomBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(side, px(SizeExtension::dh(14, 14)), side, px(SizeExtension::dh(10, 12)));
    auto *button = new article::TapBox(
        article::BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)), false, {}, 1, -1});
    button->setObjectName(QStringLiteral("dubbingPlayButton"));
    button->setTappable(true);
    button->setFixedHeight(px(SizeExtension::dh(40, 44)));
    button->setMaximumWidth(px(SizeExtension::dw(320, 300)));
    auto *buttonRow = new QHBoxLayout(button);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(px(SizeExtension::dr(6, 6)));
    buttonRow->addStretch();
    const double icon = SizeExtension::dr(18, 18);
    m_buttonIcon = new core::AssetIconView(kButtonIdleIcon, QSizeF(icon, icon), button);
    // Icon and text let mouse events through, so a press on them reaches the button beneath.
    m_buttonIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonRow->addWidget(m_buttonIcon);
    m_buttonText = article::plainLabel(kPlayAllText, core::widgetFont(SizeExtension::dr(16, 16), QFont::Medium),
                                       Qt::white, button);
    m_buttonText->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonRow->addWidget(m_buttonText);
    buttonRow->addStretch();
    barLayout->addWidget(button, 1);
    m_button = button;
    panelLayout->addWidget(bar);
    // The button changes no state itself; its text and icon follow in refreshState once isPlaying
    // changes.
    connect(button, &article::TapBox::clicked, this, [this]() {
        if (m_controller)
            m_controller->playOrPause();
    });

    // One animation serves all scroll requests, so a new one can stop the one before it.
    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(300);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });

    if (controller) {
        // Only a new detail replaces the cards. Play state changes far more often and goes through
        // refreshState, which keeps the cards and the scroll position.
        controller->dubbingDetail.watch(this, [this]() { rebuildCards(); });
        controller->isPlaying.watch(this, [this]() { refreshState(); });
        controller->currentIndex.watch(this, [this]() { refreshState(); });
        connect(controller, &DubbingDetailController::scrollRequested, this, [this](int index) {
            // After the next frame, when the card has its place.
            QTimer::singleShot(0, this, [this, index]() { scrollTo(index); });
        });
    }
    // Fills the cards from whatever the controller already holds, without waiting for the next
    // change.
    rebuildCards();
}

// The list is in sentence order. Its pointers are good only until the next rebuildCards, which
// deletes the cards.
QList<QWidget *> DubbingDetailContent::cards() const
{
    QList<QWidget *> list;
    for (auto *card : m_cards)
        list << card;
    return list;
}

QString DubbingDetailContent::playButtonText() const
{
    return m_buttonText->text();
}

// Throws away all cards and makes one for each sentence. It must end in refreshState, because new
// cards know nothing of the current sentence.
void DubbingDetailContent::rebuildCards()
{
    for (auto *card : std::as_const(m_cards)) {
        // deleteLater keeps a card alive until control returns to the event loop, in case one of
        // its own handlers is still running; hiding it keeps it from showing until then.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // Removes the old spacing and stretch along with the cards' items, which would otherwise pile
    // up with each rebuild. Deleting a layout item does not delete the widget it holds.
    while (QLayoutItem *item = m_columnLayout->takeAt(0))
        delete item;
    if (m_controller) {
        const auto &list = m_controller->dubbingDetail().senList;
        if (list) {
            for (int i = 0; i < int(list->size()); ++i) {
                auto *card = new DubbingSentenceCard((*list)[std::size_t(i)], m_background, m_column);
                // The index is captured by value and is the sentence's position in the detail, as
                // playFromIndex expects. Sentences without a recording get a card too; the
                // controller ignores taps on them.
                connect(card, &article::TapBox::clicked, this, [this, i]() {
                    if (m_controller)
                        m_controller->playFromIndex(i);
                });
                m_columnLayout->addWidget(card);
                m_cards << card;
            }
        }
    }
    // Room for the last card to scroll clear of the bottom bar.
    m_columnLayout->addSpacing(px(SizeExtension::dh(80, 80)));
    // Takes up the remaining height, so that a few cards stay at the top instead of spreading out.
    m_columnLayout->addStretch(1);
    refreshState();
}

// Restyles every card on each call, which also clears the mark of the sentence that was current
// before. With a current index of -1 no card matches and none is highlighted. The button shows the
// same text when paused as when nothing has been played.
void DubbingDetailContent::refreshState()
{
    const bool playing = m_controller && m_controller->isPlaying();
    const int current = m_controller ? m_controller->currentIndex() : -1;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setState(i == current, playing);
    m_buttonText->setText(playing ? kPausePlayText : kPlayAllText);
    m_buttonIcon->setAssetPath(playing ? kButtonPlayingIcon : kButtonIdleIcon);
}

void DubbingDetailContent::scrollTo(int index)
{
    // The call arrives delayed, and the cards may have been rebuilt with fewer sentences since the
    // request.
    if (index < 0 || index >= m_cards.size())
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Brings the card to the top with the column's margin above it, within the bar's range. With a
    // margin of 12, a card at 212 gives 200; if the bar ends at 150, the target is 150. The first
    // card, at 12, gives 0.
    const int target = std::clamp(m_cards[index]->y() - m_columnLayout->contentsMargins().top(), bar->minimum(),
                                  bar->maximum());
    // Stopping first and starting from the bar's present value lets a new request take over
    // smoothly in the middle of an earlier scroll.
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

DubbingDetailView::DubbingDetailView(QWidget *parent) : core::BaseView<DubbingDetailController>({}, parent) {}

QWidget *DubbingDetailView::buildWidget()
{
    return new DubbingDetailContent(controller(), Qt::white);
}

QWidget *DubbingDetailView::buildEmptyView()
{
    return new core::PageEmptyWidget;
}

QWidget *DubbingDetailRoute::page() const
{
    return new DubbingDetailView;
}

// A value that is not a map becomes an empty one. bookId is then missing, and loadData fails with
// the default error text instead of sending a request.
DubbingDetailController *DubbingDetailRoute::controller(const QVariant &arguments) const
{
    return new DubbingDetailController(arguments.toMap());
}

core::Future<QVariant> DubbingDetailRoute::toPage(const QVariantMap &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // Without a navigator the caller gets a finished future with an empty value, not a failure, so
    // code waiting on it still continues.
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    return navigator->pushNamed(kName, arguments);
}

} // namespace browse
