/*
 * Shows the answer review: a scrolling column with an article card and a question card, above a
 * fixed bar with two buttons. The content widget watches the controller's record and selection. A
 * changed record replaces the whole column, while a changed selection only moves the ring between
 * the chips and swaps the question part. A tap on a chip goes to the controller and comes back
 * through the selection watch, so the chip never marks itself. The chip list and the question
 * pointer refer to widgets inside the current column and must be renewed whenever those widgets
 * are replaced.
 */
#include "page/article/study_record/error_record/ErrorRecordView.h"
#include "core/widgets/ClearScrollBackground.h"
#include "widget/SeeThroughScroll.h"

#include "core/extension/SizeExtension.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace browse {

namespace {

using core::SizeExtension;

const QColor kRed(0xEF, 0x41, 0x48);
const QColor kGreen(0x22, 0xCC, 0x77);
// The right answer's green as a text, in the shade that reads on white and on its pale tint.
const QColor kGreenText = core::widget_colors::kGreenReadable;
const QColor kBlue(0x05, 0x9F, 0xFF);
const QColor kText(0x33, 0x33, 0x33);
const QColor kGrey(0x99, 0x99, 0x99);

// An absent list reads as an empty one; the static vector keeps the returned reference valid after
// the call.
template <typename T>
const std::vector<T> &items(const std::optional<std::vector<T>> &list)
{
    static const std::vector<T> none;
    return list ? *list : none;
}

// Scaled sizes can be fractions, while layouts and fixed sizes take whole pixels.
int px(double value) { return qRound(value); }

// Server text is shown as it is, never as markup.
QLabel *plainLabel(const QString &text, double size, const QColor &color, int weight = QFont::Normal,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Wrapping is the default so that long texts grow downwards; callers turn it off where a label
    // must stay on one line.
    label->setWordWrap(true);
    label->setText(text);
    label->setFont(core::widgetFont(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// A frame that paints its fill, its rounded corners and an optional 1-wide border itself: a
// style sheet here would reach the labels inside and overrule the colours of their palettes.
class CardFrame : public QFrame {
public:
    CardFrame(const QString &name, const QColor &fill, int radius, QWidget *parent = nullptr)
        : QFrame(parent), m_fill(fill), m_radius(radius)
    {
        setObjectName(name);
    }

    // An invalid colour, which is also the initial value, means no border.
    void setBorder(const QColor &border) { m_border = border; update(); }
    // Only the top corners round; the bottom edge runs straight.
    void setTopCornersOnly(bool only) { m_topOnly = only; update(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF box = QRectF(rect());
        // A 1-wide pen is centred on the outline, so half of it would fall outside the widget.
        // With a width of 100 the box runs from 0.5 to 99.5 and the stroke covers exactly 0 to
        // 100.
        if (m_border.isValid())
            box.adjust(0.5, 0.5, -0.5, -0.5);
        // The box is made longer by one radius, which pushes the lower curves below the widget,
        // where the clip cuts them off. At height 54 and radius 16 the box ends at 70 and curves
        // only from 54 on, so the visible sides stay straight.
        if (m_topOnly) {
            painter.setClipRect(rect());
            box.adjust(0, 0, 0, m_radius);
        }
        painter.setPen(m_border.isValid() ? QPen(m_border, 1) : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        painter.drawRoundedRect(box, m_radius, m_radius);
    }

private:
    QColor m_fill;
    int m_radius;
    QColor m_border;
    bool m_topOnly = false;
};

CardFrame *card(const QString &name, const QColor &fill, double radius, QWidget *parent = nullptr)
{
    return new CardFrame(name, fill, px(radius), parent);
}

// Children laid out left to right, wrapping to the next line when the width runs out.
class FlowBox : public QWidget {
public:
    FlowBox(int hSpacing, int vSpacing, QWidget *parent = nullptr) : QWidget(parent), m_h(hSpacing), m_v(vSpacing)
    {
        // Minimum makes the height of sizeHint() the least a layout may give, so the lower lines
        // of children are not squeezed away.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    // The box becomes the child's parent and so its owner. The placing done here uses the present
    // width; a later resize places all children again.
    void add(QWidget *child)
    {
        child->setParent(this);
        m_children.append(child);
        arrange(width());
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // With no width yet, 300 stands in, so the hint still has a usable height.
    QSize sizeHint() const override { return QSize(width() > 0 ? width() : 300, heightForWidth(width() > 0 ? width() : 300)); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(width()); }

private:
    void arrange(int width) { place(width, true); }
    // One walk serves both measuring and placing, so the reported height matches the real layout;
    // `move` false only measures. With width 200, children of 40 by 40 and gaps 18 and 14, three
    // sit at x 0, 58 and 116. The fourth would end at 214, so it starts a new line at y 54, and
    // five children need a height of 94.
    int place(int width, bool move) const
    {
        int x = 0, y = 0, line = 0;
        for (QWidget *child : m_children) {
            const QSize size = child->sizeHint();
            // The test x > 0 keeps a child wider than the box at the start of its line; without it
            // such a child would first leave an empty line behind.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + m_v;
                line = 0;
            }
            if (move)
                child->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + m_h;
            // A line is as high as its tallest child, and the next line starts below that.
            line = std::max(line, size.height());
        }
        return m_children.isEmpty() ? 0 : y + line;
    }

    int m_h;
    int m_v;
    QList<QWidget *> m_children;
};

} // namespace

// `index` counts from 0 and is what tapped() reports; the number painted is one higher.
QuestionChip::QuestionChip(int index, bool wrong, bool selected, QWidget *parent)
    : QWidget(parent), m_index(index), m_wrong(wrong), m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    const int side = px(SizeExtension::dr(40, 40));
    setFixedSize(side, side);
}

// FlowBox places its children by sizeHint(), and a plain QWidget without a layout has no valid
// one, so the fixed size is handed out here.
QSize QuestionChip::sizeHint() const { return size(); }

void QuestionChip::setSelected(bool selected)
{
    // showSelection() calls this on every chip, so those whose state stays the same skip the
    // repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void QuestionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_wrong ? kRed : kGreen;
    QColor tint = color;
    tint.setAlphaF(0.1);
    const double ring = SizeExtension::dr(1.2, 1.2);
    // The inset leaves room for the outer half of the ring's stroke. At side 40 and ring 1.2 the
    // circle is 37.6 across and the stroke stops 0.6 from the edge, so it is not cut off.
    const QRectF circle = QRectF(rect()).adjusted(ring, ring, -ring, -ring);
    painter.setBrush(tint);
    painter.setPen(m_selected ? QPen(color, ring) : Qt::NoPen);
    painter.drawEllipse(circle);
    painter.setPen(m_wrong ? kRed : kGreenText);
    painter.setFont(core::widgetFont(SizeExtension::dr(16, 16), QFont::Medium, true));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_index + 1));
}

void QuestionChip::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the chip cancels the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped(m_index);
}

// The panel, scroll area, bar and buttons are made once and stay; only the column inside the
// scroll area is replaced later. `controller` must not be null, since it is watched here without a
// check, while the later handlers do check it.
ErrorRecordContent::ErrorRecordContent(ErrorRecordController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // The white is partly transparent (alpha 200), so the page's gradient tints the panel.
    auto *panel = card(QStringLiteral("errorRecordPanel"), QColor(255, 255, 255, 200), SizeExtension::dr(16, 16), this);
    panel->setTopCornersOnly(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The column takes the width of the viewport, so its labels wrap to fit and no sideways
    // scrolling is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    panelLayout->addWidget(m_scroll);

    // The bar sits below the column, so the column's end scrolls to just above it.
    auto *bar = card(QStringLiteral("errorRecordBar"), Qt::white, SizeExtension::dr(16, 16), panel);
    bar->setTopCornersOnly(true);
    m_bar = bar;
    auto *shadow = new QGraphicsDropShadowEffect(m_bar);
    shadow->setBlurRadius(12);
    // The negative offset throws the shadow upwards, over the end of the scrolling column.
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 25));
    m_bar->setGraphicsEffect(shadow);
    m_bar->setFixedHeight(px(SizeExtension::dr(54, 54)));
    panelLayout->addWidget(m_bar);
    const int buttonHeight = px(SizeExtension::dr(38, 38));
    // Half the height gives fully round ends: 38 makes 19. An odd height rounds down, so the
    // radius never exceeds half.
    const int radius = buttonHeight / 2;
    m_readAgain = new QPushButton(kReadAgainText, m_bar);
    m_readAgain->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }")
                                   .arg(kBlue.name())
                                   .arg(radius));
    m_answerAgain = new QPushButton(kAnswerAgainText, m_bar);
    m_answerAgain->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: %2px; }")
            .arg(kBlue.name())
            .arg(radius));
    // The buttons belong to no layout; layoutButtons() places them by hand and centres them by the
    // height fixed here.
    for (QPushButton *button : {m_readAgain, m_answerAgain}) {
        button->setFixedHeight(buttonHeight);
        button->setFont(core::widgetFont(SizeExtension::dr(15, 15), QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_readAgain, &QPushButton::clicked, this, [this]() {
        if (m_controller)
            m_controller->readAgain();
    });
    connect(m_answerAgain, &QPushButton::clicked, this, [this]() {
        if (m_controller)
            m_controller->answerAgain();
    });

    // The watches come first and the first column is then built directly, so the page has its
    // cards before anything changes.
    controller->bookDetail.watch(this, [this]() { rebuild(); });
    controller->selectedIndex.watch(this, [this]() { showSelection(); });
    rebuild();
}

// Searches the live column instead of returning m_chips, and sorts by index so the order does not
// depend on the widget tree. Before a column exists the list is empty.
QList<QuestionChip *> ErrorRecordContent::chips() const
{
    QList<QuestionChip *> list = m_column ? m_column->findChildren<QuestionChip *>() : QList<QuestionChip *>();
    std::sort(list.begin(), list.end(), [](auto *a, auto *b) { return a->index() < b->index(); });
    return list;
}

void ErrorRecordContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout moves the buttons, so each new width has to place them again.
    layoutButtons();
}

void ErrorRecordContent::layoutButtons()
{
    const int barHeight = m_bar->height();
    const int total = width();
    const bool landscape = SizeExtension::isLandscapeWindow();
    // In portrait at width 400 each button is 176 wide and the room is (400 - 352) / 3 = 16, so
    // they start at 16 and 208. In landscape at width 1000 each is 260 wide; with a gap of 38 the
    // pair is centred, starting at 221 and 519.
    const int buttonWidth = qRound(total * (landscape ? 0.26 : 0.44));
    const int y = (barHeight - m_readAgain->height()) / 2;
    m_readAgain->setFixedWidth(buttonWidth);
    m_answerAgain->setFixedWidth(buttonWidth);
    if (landscape) {
        const int gap = px(SizeExtension::dr(38, 38));
        const int left = (total - 2 * buttonWidth - gap) / 2;
        m_readAgain->move(left, y);
        m_answerAgain->move(left + buttonWidth + gap, y);
    } else {
        // Spread evenly: equal room before, between and after.
        const int room = (total - 2 * buttonWidth) / 3;
        m_readAgain->move(room, y);
        m_answerAgain->move(2 * room + buttonWidth, y);
    }
}

void ErrorRecordContent::rebuild()
{
    if (!m_controller)
        return;
    // Read before the column is replaced, so that a record fetched again does not throw the reader
    // back to the top.
    const int scrollValue = m_scroll->verticalScrollBar()->value();
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    const int margin = px(SizeExtension::dr(12, 12));
    layout->setContentsMargins(margin, margin, margin, 0);
    layout->setSpacing(px(SizeExtension::dr(10, 10)));
    // Without a record an empty one is used, so the same builders run and fall back to their
    // defaults for each field.
    const SwStudyBookDetail detail = m_controller->bookDetail().value_or(SwStudyBookDetail{});
    // setWidget() below deletes the old column with its chips and question part, so no pointer to
    // them may stay. buildOverviewCard() fills both members again, or leaves them empty when there
    // are no questions.
    m_chips.clear();
    m_question = nullptr;
    layout->addWidget(buildBookCard(detail));
    layout->addWidget(buildOverviewCard(detail));
    layout->addSpacing(px(SizeExtension::dr(12, 12)));
    // Takes up the spare height when the cards are shorter than the viewport, so they are not
    // stretched.
    layout->addStretch(1);
    m_column = column;
    m_scroll->setWidget(column);
    // This has to follow setWidget(), which switches on the background fill of the widget it is
    // given.
    core::letContentShowThrough(m_scroll); // the panel's translucent white lies behind the column
    m_scroll->verticalScrollBar()->setValue(scrollValue);
    layoutButtons();
}

QWidget *ErrorRecordContent::buildBookCard(const SwStudyBookDetail &detail)
{
    auto *box = card(QStringLiteral("bookCard"), Qt::white, SizeExtension::dr(12, 12));
    auto *layout = new QVBoxLayout(box);
    const int pad = px(SizeExtension::dr(14, 14));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(px(SizeExtension::dr(8, 8)));
    auto *name = plainLabel(detail.bookCnName.value_or(QString()), SizeExtension::dr(18, 18), kText, QFont::DemiBold);
    name->setObjectName(QStringLiteral("bookName"));
    layout->addWidget(name);
    // A word count of 320 starts the line with "320词·"; a missing one starts it with "0词·".
    auto *info = plainLabel(QString::number(detail.wordNum.value_or(0)) + QStringLiteral("词·")
                                + detail.kindParentName.value_or(QString()),
                            SizeExtension::dr(13, 13), kGrey);
    info->setObjectName(QStringLiteral("bookInfo"));
    layout->addWidget(info);
    auto *attempts = new QVBoxLayout;
    attempts->setSpacing(px(SizeExtension::dr(12, 12)));
    for (const auto &attempt : items(detail.exerciseHistory)) {
        auto *row = new QHBoxLayout;
        row->setSpacing(px(SizeExtension::dr(6, 6)));
        const double icon = SizeExtension::dr(14, 14);
        row->addWidget(new core::AssetIconView(QStringLiteral("assets/svg/article/time.svg"), QSizeF(icon, icon)));
        // The stretch gives the date the spare width and so pushes the accuracy to the right edge.
        row->addWidget(plainLabel(attempt.dateStr.value_or(QString()), SizeExtension::dr(13, 13), kGrey), 1);
        auto *rate = plainLabel(QStringLiteral("答题正确率：") + accuracyText(attempt), SizeExtension::dr(13, 13), kText);
        rate->setObjectName(QStringLiteral("attemptAccuracy"));
        rate->setWordWrap(false);
        row->addWidget(rate);
        attempts->addLayout(row);
    }
    // The rows had no parent widget until now; joining the card's layout is what makes the card
    // the owner of their icons and labels.
    layout->addLayout(attempts);
    return box;
}

// Besides building the card, this fills m_chips and m_question, so rebuild() must have cleared
// them before.
QWidget *ErrorRecordContent::buildOverviewCard(const SwStudyBookDetail &detail)
{
    auto *box = card(QStringLiteral("overviewCard"), Qt::white, SizeExtension::dr(12, 12));
    auto *layout = new QVBoxLayout(box);
    const int pad = px(SizeExtension::dr(14, 14));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(px(SizeExtension::dr(10, 10)));
    auto *heading = new QHBoxLayout;
    heading->setSpacing(px(SizeExtension::dr(6, 6)));
    auto *bar = new QFrame;
    bar->setFixedSize(px(SizeExtension::dr(4, 4)), px(SizeExtension::dr(16, 16)));
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(kBlue.name()));
    heading->addWidget(bar);
    heading->addWidget(plainLabel(QStringLiteral("答题概况"), SizeExtension::dr(16, 16), kText, QFont::DemiBold), 1);
    layout->addLayout(heading);
    layout->addWidget(plainLabel(QStringLiteral("点击题号可查看答案和解析"), SizeExtension::dr(13, 13), kGrey));

    const int count = static_cast<int>(items(detail.exercisesList).size());
    // Without questions there is nothing to select: the heading and hint are all.
    if (count == 0)
        return box;
    // A new record can arrive while the controller still holds the old index: index 7 with 5
    // questions is taken as 4 until the controller corrects it. The return above ensures that the
    // upper limit is not below 0.
    const int selected = std::clamp(m_controller->selectedIndex(), 0, count - 1);

    auto *flow = new FlowBox(px(SizeExtension::dr(18, 18)), px(SizeExtension::dr(14, 14)));
    for (int i = 0; i < count; ++i) {
        auto *chip = new QuestionChip(i, isQuestionWrong(detail, i), i == selected);
        connect(chip, &QuestionChip::tapped, this, [this](int index) {
            if (m_controller)
                m_controller->selectQuestion(index);
        });
        flow->add(chip);
        // Chips are added in question order, so a chip's place in the list equals its index.
        m_chips << chip;
    }
    layout->addWidget(flow);
    m_question = buildQuestion(detail, selected);
    layout->addWidget(m_question);
    return box;
}

// Another question chosen: the chips change their ring in place and only the question's own
// part (its text, options, answers and analysis) is made again; the article card, its attempts
// and the chips stay as they are.
void ErrorRecordContent::showSelection()
{
    // Without a record, chips or a question part there is nothing to update in place, so the whole
    // column is made anew.
    if (!m_controller || !m_question || m_chips.isEmpty() || !m_controller->bookDetail()) {
        rebuild();
        return;
    }
    const SwStudyBookDetail &detail = *m_controller->bookDetail();
    // The chips were made from the record now shown, so their number is also the limit for its
    // question list, which buildQuestion() reads without a check.
    const int selected = std::clamp(m_controller->selectedIndex(), 0, int(m_chips.size()) - 1);
    for (QuestionChip *chip : std::as_const(m_chips))
        chip->setSelected(chip->index() == selected);
    QWidget *fresh = buildQuestion(detail, selected);
    QWidget *old = m_question;
    // Nothing in the old part can be handling an event now (the tap came from a chip), so it
    // goes at once and no search for its labels finds it after the change.
    delete old->parentWidget()->layout()->replaceWidget(old, fresh);
    // replaceWidget() only takes the widget out of the layout and hands back its layout item,
    // deleted above; the widget itself lives on until it is deleted here.
    delete old;
    // The parent is already on screen, so the new part is shown by hand instead of together with
    // it.
    fresh->show();
    // The next change of selection starts from this pointer, which would otherwise still lead to
    // the deleted part.
    m_question = fresh;
}

// `selected` must be a valid question index, which both callers ensure by limiting it. The part
// comes back without a parent and belongs to whoever puts it into a layout.
QWidget *ErrorRecordContent::buildQuestion(const SwStudyBookDetail &detail, int selected)
{
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("questionPart"));
    auto *layout = new QVBoxLayout(part);
    // The surrounding card already has its padding, so margins here would indent the question
    // twice.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dr(10, 10)));
    const int pad = px(SizeExtension::dr(14, 14));
    auto *question = plainLabel(questionText(detail, selected), SizeExtension::dr(15, 15), kText, QFont::Medium);
    question->setObjectName(QStringLiteral("questionText"));
    layout->addWidget(question);

    // A wrong choice gives two frames, a right one or none at all gives one. If no option has the
    // right or the chosen key, no frame appears and the answers below still show.
    for (const OptionCard &option : optionCards(detail, selected)) {
        const QColor color = option.wrong ? kRed : kGreen;
        auto *frame = card(option.wrong ? QStringLiteral("wrongOption") : QStringLiteral("rightOption"), Qt::white,
                           SizeExtension::dr(8, 8));
        frame->setBorder(color);
        // A minimum and not a fixed height, so an option that wraps over several lines can grow.
        frame->setMinimumHeight(px(SizeExtension::dr(50, 50)));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(pad, px(SizeExtension::dr(8, 8)), pad, px(SizeExtension::dr(8, 8)));
        auto *label = plainLabel(option.label, SizeExtension::dr(14, 14), option.wrong ? kRed : kGreenText);
        label->setObjectName(QStringLiteral("optionLabel"));
        row->addWidget(label, 1);
        const double mark = SizeExtension::dr(20, 20);
        row->addWidget(new core::AssetIconView(option.wrong ? QStringLiteral("assets/svg/article/error.svg")
                                                            : QStringLiteral("assets/svg/article/correct.svg"),
                                               QSizeF(mark, mark)));
        layout->addWidget(frame);
    }

    // Unlike the helpers above, this access has no range check and relies on the limited index.
    const auto &exercise = items(detail.exercisesList)[static_cast<std::size_t>(selected)];
    const QString answer = exercise.ans.value_or(QString());
    const std::optional<QString> chosen = chosenAnswer(detail, selected);
    auto *answers = new QHBoxLayout;
    auto *right = plainLabel(QStringLiteral("正确答案：") + answer, SizeExtension::dr(14, 14), kGreenText);
    right->setObjectName(QStringLiteral("rightAnswer"));
    right->setWordWrap(false);
    // Nothing chosen shows "-" in red, since green needs a chosen key equal to the answer. The
    // keys are compared here, while the chip's colour follows "correctStatus".
    auto *mine = plainLabel(QStringLiteral("已选答案：") + chosen.value_or(QStringLiteral("-")), SizeExtension::dr(14, 14),
                            chosen && *chosen == answer ? kGreenText : kRed);
    mine->setObjectName(QStringLiteral("chosenAnswer"));
    mine->setWordWrap(false);
    answers->addWidget(right);
    // The stretch keeps the right answer at the left edge and the chosen one at the right.
    answers->addStretch(1);
    answers->addWidget(mine);
    layout->addLayout(answers);

    auto *analysis = card(QStringLiteral("analysisPanel"), QColor(0xF5, 0xF5, 0xF7), SizeExtension::dr(8, 8));
    auto *analysisLayout = new QVBoxLayout(analysis);
    analysisLayout->setContentsMargins(pad, pad, pad, pad);
    analysisLayout->setSpacing(px(SizeExtension::dr(8, 8)));
    auto *analysisHeading = new QHBoxLayout;
    const double picture = SizeExtension::dr(18, 18);
    analysisHeading->addWidget(new core::AssetIconView(QStringLiteral("assets/images/article/answer.png"), QSizeF(picture, picture)));
    analysisHeading->addWidget(plainLabel(QStringLiteral("解析"), SizeExtension::dr(15, 15), kText, QFont::DemiBold), 1);
    analysisLayout->addLayout(analysisHeading);
    // A question without an analysis leaves this label empty, while the panel and its heading
    // stay.
    auto *desc = plainLabel(exercise.desc.value_or(QString()), SizeExtension::dr(14, 14), kText);
    desc->setObjectName(QStringLiteral("analysisText"));
    analysisLayout->addWidget(desc);
    auto *passage = plainLabel(passageText(detail, selected), SizeExtension::dr(14, 14), kText);
    passage->setObjectName(QStringLiteral("passageText"));
    analysisLayout->addWidget(passage);
    layout->addWidget(analysis);
    return part;
}

ErrorRecordView::ErrorRecordView(QWidget *parent) : core::BaseView<ErrorRecordController>({}, parent) {}

QString ErrorRecordView::pageTitle() const
{
    // The title may be asked for while no controller is attached, so the default covers that case.
    return controller() ? controller()->title() : kAnswerDetailTitle;
}

core::PageDecoration ErrorRecordView::pageDecoration() const
{
    return core::PageDecoration{Qt::white, {{0.0, QColor(0xD9, 0xEF, 0xFF)}, {1.0, QColor(0xF5, 0xF5, 0xF7)}}};
}

QWidget *ErrorRecordView::buildWidget()
{
    // The content reads the controller at once, so one must be attached before this is called.
    return new ErrorRecordContent(controller());
}

QWidget *ErrorRecordRoute::page() const
{
    return new ErrorRecordView;
}

ErrorRecordController *ErrorRecordRoute::controller(const QVariant &arguments) const
{
    // Arguments that are not a map become an empty one: the title is then the default, and loading
    // fails for want of a "bookId" before any request is sent.
    return new ErrorRecordController(arguments.toMap());
}

} // namespace browse
