#include "page/user/feedback/SuggestionRecordPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/user/feedback/SuggestionPage.h"
#include "page/user/user_page_frame/UserPageFrame.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/SmartRefreshWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace usercenter {

namespace {

constexpr double kThumbSize = 66;
const QString kClockIcon = QStringLiteral("assets/svg/user/clock.svg");
const QString kOpenColor = QStringLiteral("#FA3C3C");
// The brand blue as a text on the white card, in its readable shade.
const QString kAnsweredColor = kBlueReadable;

// A wrapped title whose layout follows its real width: a new width asks the card for the
// height the lines need at that width (without it the card keeps the height of its first,
// narrow layout and spreads the surplus between its lines).
class WrappedTitle : public QLabel {
public:
    using QLabel::QLabel;
    // As tall as its lines at the width it has: a card squeezed below that cut the last lines of
    // a long question off.
    QSize minimumSizeHint() const override
    {
        return {QLabel::minimumSizeHint().width(), width() > 0 ? heightForWidth(width()) : fontMetrics().height()};
    }
    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return width() > 0 ? QSize(hint.width(), heightForWidth(width())) : hint;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (event->oldSize().width() != width())
            updateGeometry();
    }
};

QString jsonText(const model::Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QWidget *thumbnails(const FeedBackList &record, QWidget *parent)
{
    // Exactly one picture high and without scroll bars, so the card's lines stay evenly spaced
    // whether or not it has pictures; the row is dragged (or wheeled) sideways instead.
    const int side = scaledR(kThumbSize);
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("recordThumbnails"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(side);
    core::clearScrollBackground(scroll);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("thumbRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaledW(8));
    for (const auto &value : record.contentFileList.value_or(std::vector<model::Json>{})) {
        auto *frame = new QWidget(row);
        frame->setFixedSize(side, side);
        frame->setObjectName(QStringLiteral("thumbFrame"));
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setStyleSheet(QStringLiteral("#thumbFrame { border: 1px solid #E3E7ED; }"));
        auto *image = new core::CustomNetworkImage(jsonText(value), squareImage(side - 2), frame);
        image->setGeometry(1, 1, side - 2, side - 2);
        layout->addWidget(frame);
    }
    layout->addStretch();
    scroll->setWidget(row);
    scroll->setVisible(record.contentFileList && !record.contentFileList->empty());
    return scroll;
}

} // namespace

SuggestionRecordPage::SuggestionRecordPage(QWidget *parent)
    : QWidget(parent), m_controller(new SuggestionRecordController(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new UserPageFrame(QStringLiteral("反馈记录"), nullptr, this);
    outer->addWidget(frame);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("recordCards"));
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(scaledH(12));
    m_cards->addStretch();
    scroll->setWidget(cards);

    core::SmartRefreshOptions options;
    options.pullDownEnabled = false; // pulling down does nothing here
    options.onLoadMore = [this] { m_controller->loadMore(); };
    m_list = new core::SmartRefreshWidget(m_controller->refreshController(), scroll, options, frame);
    frame->content()->addWidget(m_list, 1);
    frame->content()->addWidget(_buildAddWordButton(), 0, Qt::AlignHCenter);

    connect(m_controller, &SuggestionRecordController::recordsChanged, this, &SuggestionRecordPage::appendNewCards);
    m_controller->getData();
}

QWidget *SuggestionRecordPage::_buildAddWordButton()
{
    auto *button = wideButton(QStringLiteral("新增反馈"), this);
    connect(button, &QPushButton::clicked, this, [this] { core::RouteUtils::push(this, new Suggestion_Page); });
    return button;
}

void SuggestionRecordPage::appendNewCards()
{
    const auto &records = m_controller->records();
    for (; m_shown < records.size(); ++m_shown)
        m_cards->insertWidget(m_cards->count() - 1, buildCard(records[m_shown]));
}

QWidget *SuggestionRecordPage::buildCard(const FeedBackList &record)
{
    auto *card = whiteCard(nullptr);
    // A card is as tall as its lines: the list's spare height stays below the last card
    // instead of being spread between the lines of a card.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    auto *content = new WrappedTitle(record.content.value_or(QString()), card);
    content->setFont(core::widgetFont(core::SizeExtension::fs(15), QFont::Bold));
    content->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kDarkText));
    content->setObjectName(QStringLiteral("recordContent"));
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(content);
    column->addWidget(thumbnails(record, card));
    column->addWidget(textLabel(record.createDatetime.value_or(QString()), 12, QStringLiteral("#9AA3AE"), card));

    const auto status = record.status;
    const bool open = status == SuggestionRecordController::kStatusOpen;
    const bool answered = status == SuggestionRecordController::kStatusAnswered;
    if (!open && !answered)
        return card;
    auto *row = new QHBoxLayout;
    row->setSpacing(scaledW(4));
    const QString color = open ? kOpenColor : kAnsweredColor;
    row->addWidget(new core::AssetIconView(kClockIcon, QSizeF(scaledR(14), scaledR(14)), card));
    row->addWidget(textLabel(open ? QStringLiteral("待反馈") : QStringLiteral("已反馈"), 13, color, card));
    row->addStretch();
    if (answered) {
        auto *view = new QPushButton(QStringLiteral("查看反馈"), card);
        view->setObjectName(QStringLiteral("viewAnswer"));
        view->setFixedHeight(scaledH(28));
        view->setFont(core::widgetFont(core::SizeExtension::fs(13)));
        view->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: %2px; color: %1;"
                                           " padding: 0 %3px; background: white; }")
                                .arg(kBlueReadable)
                                .arg(scaledH(28) / 2)
                                .arg(scaledW(12)));
        connect(view, &QPushButton::clicked, this,
                [this, record] { core::RouteUtils::push(this, new Suggestion_Page(record)); });
        row->addWidget(view);
    }
    column->addLayout(row);
    return card;
}

} // namespace usercenter
