/*
 * Builds the study plan card: the current book with its progress, today's counts and the buttons
 * for learning and reviewing. build() creates the widgets and setBeans() fills them, so build()
 * has to run first; it ends by calling setBeans() with the stored beans. A screen change that
 * alters the layout key replaces the whole card except the progress bar, which is carried over so
 * that it does not grow again. Taps go to the callbacks handed to the constructor, and an empty
 * callback is ignored.
 */
#include "page/word/word_study_plan/widget/WordStudyEntry.h"

#include "core/device/ScreenAdaptation.h"

#include "core/extension/SizeExtension.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "page/word/word_study_plan/widget/PlanProgressGauge.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

const QString kEditIcon = QStringLiteral("assets/svg/plan/plan_edit.svg");

int px(double value) { return qRound(value); }

// A missing count is shown as 0.
QString number(const std::optional<qint64> &value)
{
    return QString::number(value.value_or(0));
}

// The card's ground: a rounded box with a blue-to-white gradient, a white outline and a soft
// shadow, all painted within the widget's own rectangle.
class EntryCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeExtension::r(20);
        // The 3 px left free at the bottom hold the shadow, which is shifted down by up to 3 px;
        // the 1 px on the other sides makes room for the outline.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
        // A faint shadow below the card.
        for (int i = 3; i >= 1; --i) {
            // The alpha is 4, 8 and 12 for shifts of 3, 2 and 1 px. The copies overlap, so the
            // shadow is darkest next to the card and fades downwards.
            QColor shade(0, 0, 0, 4 * (4 - i));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawRoundedRect(box.translated(0, i), radius, radius);
        }
        QLinearGradient ground(box.topLeft(), box.bottomLeft());
        ground.setColorAt(0, QColor(0xDF, 0xF0, 0xFE));
        ground.setColorAt(1, Qt::white);
        painter.setBrush(ground);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawRoundedRect(box, radius, radius);
    }
};

// White at 204 of 255, or 80 per cent, so the card's gradient shows through a little.
class TodayBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(255, 255, 255, 204), SizeExtension::r(12));
    }
};

// The mark beside the studied count, in the same two colours as the progress bar, so the count
// reads as the bar's legend. A square with a corner radius of half its side comes out as a circle.
class Dot : public QWidget {
public:
    Dot()
    {
        const int side = px(SizeExtension::r(8));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
        gradient.setColorAt(0, QColor(0xFF, 0xDE, 0x4C));
        gradient.setColorAt(1, QColor(0xFF, 0xA2, 0x0E));
        core::fillRoundedRect(painter, QRectF(rect()), gradient, width() / 2.0);
    }
};

class EditChip : public QWidget {
public:
    explicit EditChip(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("editPlanChip"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(px(SizeExtension::h(22)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(px(SizeExtension::w(6)), px(SizeExtension::h(2)), px(SizeExtension::w(8)), px(SizeExtension::h(2)));
        row->setSpacing(px(SizeExtension::w(2)));
        auto *icon = new core::AssetIconView(kEditIcon, QSizeF(SizeExtension::r(16), SizeExtension::r(16)));
        // As on the cover's strip, the children let the mouse through and the chip handles the tap
        // itself.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto *text = new QLabel(kEditPlanText);
        text->setFont(core::widgetFont(SizeExtension::fs(12)));
        text->setStyleSheet(QStringLiteral("color: #1B88EE;"));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0xED, 0xF2, 0xFC), height() / 2.0);
    }
    // Acts only if the release is still inside the chip, so dragging away cancels the tap.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The count as plain text: 3 done of 20 due gives "3/20 学习".
QString countLine(const std::optional<qint64> &done, const std::optional<qint64> &due, const QString &what)
{
    return number(done) + QStringLiteral("/") + number(due) + QStringLiteral(" ") + what;
}

// The same count as rich text, with the done number large and dark and the rest small and grey.
// The sizes are put into the markup, so the text has to be made again when the scale changes;
// build() does that through setBeans().
QString countHtml(const std::optional<qint64> &done, const std::optional<qint64> &due, const QString &what)
{
    return QStringLiteral("<span style=\"color:#333333; font-size:%1px; font-weight:700;\">%2</span>"
                          "<span style=\"color:#999999; font-size:%3px;\">/%4 %5</span>")
        .arg(px(SizeExtension::fs(22)))
        .arg(number(done))
        .arg(px(SizeExtension::fs(12)))
        .arg(number(due), what);
}

} // namespace

WordStudyEntry::WordStudyEntry(std::function<void()> onEditPlan, std::optional<LoginPlanBookInfoBean> loginPlanBookInfo,
                               std::optional<HomeTodayPlanBookInfoBean> todayPlanInfo, std::function<void()> onSwitchBook,
                               std::function<void()> onNewLearn, std::function<void()> onReview, QWidget *parent)
    : QWidget(parent), m_onEditPlan(std::move(onEditPlan)), m_onSwitchBook(std::move(onSwitchBook)),
      m_onNewLearn(std::move(onNewLearn)), m_onReview(std::move(onReview)), m_book(std::move(loginPlanBookInfo)),
      m_today(std::move(todayPlanInfo))
{
    setObjectName(QStringLiteral("wordStudyEntry"));
    // Needs the beans already in their members, since it shows them before it returns.
    build();
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            &WordStudyEntry::relayoutIfTurned);
}

// Only a count that is present and 0 turns learning off. With no plan, or a plan without this
// count, the fallback of 1 keeps the button active.
bool WordStudyEntry::newLearnActive() const
{
    return !m_today || m_today->todayAllNum.value_or(1) != 0;
}

// The same rule for reviewing, judged by the count due today and not by the count already
// reviewed.
bool WordStudyEntry::reviewActive() const
{
    return !m_today || m_today->todayReviewDataNum.value_or(1) != 0;
}

void WordStudyEntry::build()
{
    // The card is laid out for the window's layout and sizes: built anew when they change.
    m_builtFor = layoutKey();
    // The outer layout is made once and kept, as a widget can hold only one; later builds swap
    // just the body inside it.
    if (!layout()) {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    if (m_body) {
        // Hidden at once so that the old and the new body do not share the space. The deletion
        // waits for the event loop, which keeps the old bar alive until it is moved to the new
        // card further down. Moving it has to happen within this call, or it would go with the old
        // body.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::h(12)));
    auto *heading = new QLabel(kVocabularyHeading);
    heading->setFont(core::widgetFont(SizeExtension::fs(16), QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: #333333;"));
    column->addWidget(heading);

    m_card = new EntryCard;
    auto *inside = new QVBoxLayout(m_card);
    const int pad = px(SizeExtension::r(15));
    // The painted box ends 3 px above the widget's bottom but only 1 px inside the other sides;
    // the extra 2 px make up the difference.
    inside->setContentsMargins(pad, pad, pad, pad + 2);
    inside->setSpacing(0);
    // In a landscape window the book and today's plan share a row in equal halves; otherwise the
    // blocks stand one below the other.
    if (SizeExtension::isLandscapeWindow()) {
        auto *top = new QHBoxLayout;
        top->setSpacing(px(SizeExtension::w(35)));
        top->addWidget(_bookInfo(), 1);
        top->addWidget(_todayPlan(), 1);
        inside->addLayout(top);
        inside->addSpacing(px(SizeExtension::h(23)));
        auto *buttons = new QHBoxLayout;
        // The buttons are drawn in from both sides by 15 per cent of w(834): if that is 834 px,
        // about 125 px on each side.
        const int indent = px(SizeExtension::w(834) * 0.15);
        buttons->setContentsMargins(indent, 0, indent, 0);
        buttons->addWidget(_bottomButtons());
        inside->addLayout(buttons);
    } else {
        inside->addWidget(_bookInfo());
        inside->addSpacing(px(SizeExtension::h(20)));
        inside->addWidget(_todayPlan());
        inside->addSpacing(px(SizeExtension::h(16)));
        inside->addWidget(_bottomButtons());
    }
    column->addWidget(m_card);
    // A card built anew keeps its bar as it stands: it grows again only for new figures.
    if (m_gauge) {
        // The bar fixed its height under the old scale, so it is set again here.
        m_gauge->setFixedHeight(qRound(SizeExtension::h(8)));
        // The slot is found by name among the card's descendants, which works only after the block
        // from _bookInfo() has been added above. Adding the bar to the slot's layout also takes it
        // away from the old body.
        m_card->findChild<QWidget *>(QStringLiteral("gaugeSlot"))->layout()->addWidget(m_gauge);
    }
    // The parameters are taken by value, so the members are copied before they are assigned again.
    // With an unchanged book and studied count the moved bar is kept.
    setBeans(m_book, m_today);
}

// All that decides whether a rebuild is needed: the orientation, and r(1) as a measure of the
// current scale.
std::pair<bool, double> WordStudyEntry::layoutKey()
{
    return {SizeExtension::isLandscapeWindow(), SizeExtension::r(1)};
}

// A screen change that leaves both parts of the key alone costs nothing; the present widgets stay.
void WordStudyEntry::relayoutIfTurned()
{
    if (layoutKey() != m_builtFor)
        build();
}

// Lays out the cover, the names, the bar's place and the totals without any data; setBeans()
// writes the texts and the cover address.
QWidget *WordStudyEntry::_bookInfo()
{
    auto *block = new QWidget;
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::w(12)));
    m_cover = new BookCoverImage(83, 110, QString(), true, [this]() {
        if (m_onSwitchBook)
            m_onSwitchBook();
    });
    row->addWidget(m_cover, 0, Qt::AlignTop);

    auto *info = new QWidget;
    info->setObjectName(QStringLiteral("planBookInfo"));
    // As high as the cover, so the stretch below pushes the bar and the counts down level with the
    // cover's lower end.
    info->setFixedHeight(m_cover->height());
    auto *column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = new core::ElidedLabel;
    m_name->setFont(core::widgetFont(SizeExtension::fs(16), QFont::Bold));
    m_name->setStyleSheet(QStringLiteral("color: #191D31;"));
    column->addWidget(m_name);
    column->addSpacing(px(SizeExtension::h(6)));
    m_type = new core::ElidedLabel;
    m_type->setFont(core::widgetFont(SizeExtension::fs(12)));
    m_type->setStyleSheet(QStringLiteral("color: #999999;"));
    column->addWidget(m_type);
    column->addStretch();
    // An empty holder for the bar. Its object name is what build() and setBeans() look it up by,
    // so the name must be the same in all three places.
    auto *gaugeSlot = new QWidget;
    gaugeSlot->setObjectName(QStringLiteral("gaugeSlot"));
    auto *gaugeBox = new QVBoxLayout(gaugeSlot);
    gaugeBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(gaugeSlot);
    column->addSpacing(px(SizeExtension::h(10)));
    auto *counts = new QHBoxLayout;
    counts->setSpacing(px(SizeExtension::w(4)));
    counts->addWidget(new Dot);
    m_studied = new QLabel;
    m_studied->setFont(core::widgetFont(SizeExtension::fs(12)));
    m_studied->setStyleSheet(QStringLiteral("color: %1;").arg(core::widget_colors::kAmberReadable.name()));
    counts->addWidget(m_studied);
    counts->addStretch();
    m_total = new QLabel;
    m_total->setFont(core::widgetFont(SizeExtension::fs(12)));
    m_total->setStyleSheet(QStringLiteral("color: #999999;"));
    counts->addWidget(m_total);
    column->addLayout(counts);
    row->addWidget(info, 1);
    return block;
}

// Makes the title with its edit chip and the two count labels, which stay empty until setBeans()
// runs.
QWidget *WordStudyEntry::_todayPlan()
{
    auto *box = new TodayBox;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, px(SizeExtension::h(15)), 0, px(SizeExtension::h(15)));
    column->setSpacing(px(SizeExtension::h(6)));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(px(SizeExtension::w(6)));
    titleRow->addStretch();
    auto *title = new QLabel(kTodayPlanText);
    title->setFont(core::widgetFont(SizeExtension::fs(16), QFont::Medium));
    title->setStyleSheet(QStringLiteral("color: #191D31;"));
    titleRow->addWidget(title);
    auto *chip = new EditChip([this]() {
        if (m_onEditPlan)
            m_onEditPlan();
    });
    m_edit = chip;
    titleRow->addWidget(chip, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    column->addLayout(titleRow);
    auto *numbers = new QHBoxLayout;
    numbers->addStretch();
    m_todayStudy = new QLabel;
    m_todayStudy->setTextFormat(Qt::RichText);
    // Both counts sit on a common baseline, and the stretches before, between and after them
    // spread them evenly.
    numbers->addWidget(m_todayStudy, 0, Qt::AlignBaseline);
    numbers->addStretch();
    m_todayReview = new QLabel;
    m_todayReview->setTextFormat(Qt::RichText);
    numbers->addWidget(m_todayReview, 0, Qt::AlignBaseline);
    numbers->addStretch();
    column->addLayout(numbers);
    return box;
}

// Both buttons stay enabled even when there is nothing to do; whether a click counts is decided in
// its handler.
QWidget *WordStudyEntry::_bottomButtons()
{
    auto *block = new QWidget;
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::w(15)));
    const int height = px(SizeExtension::h(36));
    auto *learn = new QPushButton;
    learn->setObjectName(QStringLiteral("newLearnButton"));
    learn->setCursor(Qt::PointingHandCursor);
    learn->setFixedHeight(height);
    learn->setFont(core::widgetFont(SizeExtension::fs(15), QFont::Bold));
    // Half the height as corner radius gives round ends: 18 px for a button 36 px high.
    learn->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: %1px;"
                                        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #18BDFF, stop:1 #059FFF); }")
                             .arg(height / 2));
    // The test runs at the click, so it goes by the plan set last and not by the one the card was
    // built with.
    connect(learn, &QPushButton::clicked, this, [this]() {
        if (newLearnActive() && m_onNewLearn)
            m_onNewLearn();
    });
    auto *review = new QPushButton;
    review->setObjectName(QStringLiteral("reviewButton"));
    review->setCursor(Qt::PointingHandCursor);
    review->setFixedHeight(height);
    review->setFont(core::widgetFont(SizeExtension::fs(15), QFont::Bold));
    // arg() fills the lowest number first, so the radius goes to %1 and the colour to %2, although
    // %2 comes earlier in the text.
    review->setStyleSheet(QStringLiteral("QPushButton { color: %2; background: white; border: 1px solid #0FAEFF;"
                                         " border-radius: %1px; }")
                              .arg(height / 2)
                              .arg(core::widget_colors::kSkyBlueReadable.name()));
    connect(review, &QPushButton::clicked, this, [this]() {
        if (reviewActive() && m_onReview)
            m_onReview();
    });
    row->addWidget(learn, 1);
    row->addWidget(review, 1);
    m_newLearn = learn;
    m_review = review;
    return block;
}

// Stores the beans and writes them into the widgets of the present card. A missing bean is
// allowed: the texts become empty and the counts 0.
void WordStudyEntry::setBeans(std::optional<LoginPlanBookInfoBean> loginPlanBookInfo,
                              std::optional<HomeTodayPlanBookInfoBean> todayPlanInfo)
{
    m_book = std::move(loginPlanBookInfo);
    m_today = std::move(todayPlanInfo);
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QString()); };
    const std::optional<qint64> bookId = m_book ? m_book->bookId : std::nullopt;
    const std::optional<qint64> studyNum = m_book ? m_book->studyNum : std::nullopt;
    const std::optional<qint64> wordsNum = m_book ? m_book->bookWordsNum : std::nullopt;

    m_cover->setImgUrl(m_book ? text(m_book->bookCover) : QString());
    m_name->setFullText(m_book ? text(m_book->bookName) : QString());
    m_type->setFullText(m_book ? text(m_book->bookTypeName) : QString());
    m_studied->setText(QStringLiteral("已学 ") + number(studyNum));
    m_total->setText(QStringLiteral("总词数 ") + number(wordsNum));

    const double value = planProgressValue(studyNum, wordsNum);
    // The total is left out of the key on purpose of the growth rule: going from 40 to 41 studied
    // of 200 makes a new bar that grows to 20.5, while a total corrected from 200 to 400 at 40
    // studied only moves the bar from 20 to 10.
    const auto key = std::make_pair(bookId, studyNum);
    if (!m_gauge || !m_gaugeKey || *m_gaugeKey != key) {
        // Another book or another studied count: a new bar that grows again.
        QWidget *slot = m_card->findChild<QWidget *>(QStringLiteral("gaugeSlot"));
        if (m_gauge) {
            // Hidden first, because the deletion comes later and both bars would otherwise stand
            // in the slot together.
            m_gauge->hide();
            m_gauge->deleteLater();
        }
        m_gauge = new PlanProgressGauge(value);
        slot->layout()->addWidget(m_gauge);
        m_gaugeKey = key;
    } else {
        m_gauge->setValue(value);
    }

    // Reads one count through a pointer to member, and gives no value when there is no plan for
    // today.
    const auto todayValue = [this](auto field) -> std::optional<qint64> { return m_today ? (*m_today).*field : std::nullopt; };
    using Bean = HomeTodayPlanBookInfoBean;
    m_todayStudy->setText(countHtml(todayValue(&Bean::todayStudyNum), todayValue(&Bean::todayAllNum), QStringLiteral("学习")));
    // The label's own text is markup, so the plain form is kept beside it for todayStudyLine().
    // Both must be set together, or the getter and the screen would differ.
    m_todayStudy->setProperty("plainText", countLine(todayValue(&Bean::todayStudyNum), todayValue(&Bean::todayAllNum),
                                                     QStringLiteral("学习")));
    // The two names differ by little: todayReviewedDataNum is the count done and comes first,
    // todayReviewDataNum is the count due. 5 reviewed of 12 reads "5/12 复习".
    m_todayReview->setText(countHtml(todayValue(&Bean::todayReviewedDataNum), todayValue(&Bean::todayReviewDataNum),
                                     QStringLiteral("复习")));
    m_todayReview->setProperty("plainText", countLine(todayValue(&Bean::todayReviewedDataNum),
                                                      todayValue(&Bean::todayReviewDataNum), QStringLiteral("复习")));
    // The casts hold because _bottomButtons() puts push buttons into both members. The labels use
    // the same tests as the click handlers, so a button that names nothing to do also does
    // nothing.
    static_cast<QPushButton *>(m_newLearn.data())->setText(newLearnActive() ? kNewLearnText : kNoNewLearnText);
    static_cast<QPushButton *>(m_review.data())->setText(reviewActive() ? kReviewText : kNoReviewText);
}

// The full name, even where the label shows it shortened.
QString WordStudyEntry::bookName() const { return m_name->fullText(); }
QString WordStudyEntry::bookTypeName() const { return m_type->fullText(); }
QString WordStudyEntry::studiedText() const { return m_studied->text(); }
QString WordStudyEntry::totalText() const { return m_total->text(); }
// Reads the plain line stored by setBeans(), not the label's markup.
QString WordStudyEntry::todayStudyLine() const { return m_todayStudy->property("plainText").toString(); }
QString WordStudyEntry::todayReviewLine() const { return m_todayReview->property("plainText").toString(); }
QString WordStudyEntry::newLearnLabel() const { return static_cast<QPushButton *>(m_newLearn.data())->text(); }
QString WordStudyEntry::reviewLabel() const { return static_cast<QPushButton *>(m_review.data())->text(); }

} // namespace notebook
