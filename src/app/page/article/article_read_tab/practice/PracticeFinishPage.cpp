/*
 * Builds the result screen of a finished practice from copies of the questions, the chosen keys
 * and the two counts. The constructor sends the result report, picks the question to start on and
 * creates the lasting parts: header, summary card and overview card. The lower part of the
 * overview card, the review, is thrown away and built again by rebuildReview whenever the shown
 * question or the sizes change. Chips, showQuestion and rebuildReview share m_shownIndex, and
 * whatever changes it must keep it within the question list.
 */
#include "page/article/article_read_tab/practice/PracticeFinishPage.h"

#include "common/navigation/RouteUtils.h"
#include "common/repository/api/ArticleStudyApi.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;
using model::sw_book_read_other_detail::ExercisesList;

namespace {

const QColor kGreen(0x22, 0xCC, 0x77);
// The right answer's green as a text, in the shade that reads on white and on its pale tint.
const QColor kGreenText = core::widget_colors::kGreenReadable;
const QColor kRed(0xEF, 0x41, 0x48);
const QColor kDark(0x19, 0x1D, 0x31);
const QColor kGrey(0x99, 0x99, 0x99);

// Rounds to the nearest whole pixel, halves away from zero: 10.5 becomes 11 and 10.4 becomes 10.
// Margins, spacings and fixed sizes take ints, and a plain cast would cut 10.9 down to 10.
int px(double value)
{
    return int(std::lround(value));
}

// An index without an entry gives nullopt rather than an empty key. The difference matters:
// isAnsweredRight reads a missing ans as an empty string, so an empty key could pass as right
// where no choice was made.
std::optional<QString> chosenAt(const ChosenOptions &map, int index)
{
    const auto found = map.constFind(index);
    return found == map.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

TapBox *card(QWidget *parent)
{
    BoxStyle style;
    style.fill = QColor(Qt::white);
    style.radius = SizeExtension::r(12);
    return new TapBox(style, parent);
}

} // namespace

// The counts are taken as given and not worked out again from the chosen keys, so the caller has
// to pass numbers that fit them. A question whose analysis was opened without a choice has no
// entry in chosen and is still part of errorCount.
PracticeFinishPage::PracticeFinishPage(Exercises exercises, ChosenOptions chosen, qint64 bookId, int correctCount,
                                       int errorCount, QWidget *parent)
    : QWidget(parent), m_exercises(std::move(exercises)), m_chosen(std::move(chosen)), m_bookId(bookId),
      m_correctCount(correctCount), m_errorCount(errorCount)
{
    setObjectName(QStringLiteral("practiceFinishPage"));
    // Reported once per opening, not awaited: leaving at once does not cancel it.
    net::SwStudyApi::instance().studyExerciseCompleted(exerciseResultBody(m_bookId, m_exercises, m_chosen));
    // Opens on the first question that needs another look. With answers right, wrong, right the
    // index is 1; with everything right, or with no questions at all, it is 0, and rebuildReview
    // checks for the empty list before using it. It has to be set before the content's
    // followScreen callback, which builds the review from it. The members are read here because
    // the parameters have been moved from.
    m_shownIndex = firstWrongIndex(m_exercises, m_chosen);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *background = new ArticlePageBackground(0.4, this);
    outer->addWidget(background);
    auto *page = new QVBoxLayout(background);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Every size is set in followScreen: a turned window lays the page out anew in place, on
    // the question the learner is looking at.
    auto *header = new QWidget(background);
    auto *headerRow = new QHBoxLayout(header);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(24, 24), header);
    back->setObjectName(QStringLiteral("finishBack"));
    connect(back, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
    headerRow->addWidget(back);
    auto *title = plainLabel(QStringLiteral("完成练习"), font(), kDark, header);
    title->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(title, 1);
    // An empty widget as wide as the back icon. The title takes all the space between the two, so
    // equal widths on both sides keep its centred text in the middle of the header.
    auto *balance = new QWidget(header);
    headerRow->addWidget(balance);
    page->addWidget(header);
    core::followScreen(header, [header, headerRow, back, title, balance]() {
        header->setFixedHeight(px(SizeExtension::dh(46, 52)));
        headerRow->setContentsMargins(px(SizeExtension::dw(8, 8)), 0, px(SizeExtension::dw(8, 8)), 0);
        const double icon = SizeExtension::dr(24, 24);
        back->setIconSize(QSizeF(icon, icon));
        title->setFont(core::widgetFont(SizeExtension::dr(17, 18), QFont::Bold));
        balance->setFixedWidth(int(icon));
    });

    auto *scroll = new QScrollArea(background);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    // Made without a parent: scroll->setWidget below hands it to the scroll area, which then owns
    // it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);

    // Summary.
    auto *summary = card(content);
    summary->setObjectName(QStringLiteral("finishSummary"));
    auto *summaryColumn = new QVBoxLayout(summary);
    auto *summaryTitle = new QHBoxLayout;
    auto *summaryName = plainLabel(QStringLiteral("本次练习"), font(), kDark, summary);
    summaryTitle->addWidget(summaryName);
    summaryTitle->addStretch();
    auto *total = plainLabel(QStringLiteral("共") + QString::number(m_exercises.size()) + QStringLiteral("题"), font(),
                             kGrey, summary);
    total->setObjectName(QStringLiteral("finishTotal"));
    summaryTitle->addWidget(total);
    summaryColumn->addLayout(summaryTitle);
    auto *counts = new QHBoxLayout;
    // The outer lambda captures by reference because it is called only inside this constructor.
    // The inner one is kept by followScreen for later screen changes, so it copies the pointers;
    // references to these locals would dangle once the constructor has returned.
    const auto countColumn = [&](const QString &name, int count, const QString &iconPath, const QString &label, const QColor &color) {
        auto *box = new QWidget(summary);
        box->setObjectName(name);
        auto *boxColumn = new QVBoxLayout(box);
        auto *number = plainLabel(QString::number(count), font(), color, box);
        number->setAlignment(Qt::AlignCenter);
        boxColumn->addWidget(number);
        auto *row = new QHBoxLayout;
        row->addStretch();
        auto *mark = new core::AssetIconView(iconPath, QSizeF(16, 16), box);
        row->addWidget(mark);
        auto *text = plainLabel(label, font(), kDark, box);
        row->addWidget(text);
        row->addStretch();
        boxColumn->addLayout(row);
        counts->addWidget(box, 1);
        core::followScreen(box, [boxColumn, number, mark, text]() {
            boxColumn->setSpacing(px(SizeExtension::dh(4, 4)));
            number->setFont(core::widgetFont(SizeExtension::dr(24, 26), QFont::Bold));
            mark->setIconSize(QSizeF(SizeExtension::r(16), SizeExtension::r(16)));
            text->setFont(core::widgetFont(SizeExtension::dr(13, 14)));
        });
    };
    countColumn(QStringLiteral("finishCorrect"), m_correctCount, QStringLiteral("assets/svg/article/correct.svg"),
                QStringLiteral("正确"), kGreenText);
    countColumn(QStringLiteral("finishError"), m_errorCount, QStringLiteral("assets/svg/article/error.svg"),
                QStringLiteral("错误"), kRed);
    summaryColumn->addLayout(counts);
    column->addWidget(summary);

    // Overview.
    auto *overview = card(content);
    overview->setObjectName(QStringLiteral("finishOverview"));
    // Kept as a member because rebuildReview appends each new review to this column, below the
    // title row.
    m_overviewColumn = new QVBoxLayout(overview);
    auto *overviewTitle = new QHBoxLayout;
    auto *overviewName = plainLabel(QStringLiteral("答题概况"), font(), kDark, overview);
    overviewTitle->addWidget(overviewName);
    auto *overviewGap = new QWidget(overview);
    overviewTitle->addWidget(overviewGap);
    auto *overviewHint = plainLabel(QStringLiteral("点击题号可查看答案和解析"), font(), kGrey, overview);
    overviewTitle->addWidget(overviewHint);
    overviewTitle->addStretch();
    m_overviewColumn->addLayout(overviewTitle);
    column->addWidget(overview);
    column->addStretch();
    scroll->setWidget(content);
    page->addWidget(scroll, 1);
    // The constructor has no other call of rebuildReview, so the first review also comes from this
    // callback. For that reason it is registered last, when m_overviewColumn, m_shownIndex and all
    // captured widgets exist.
    core::followScreen(content, [this, column, summary, summaryColumn, summaryName, total, overview, overviewName,
                                 overviewGap, overviewHint]() {
        const int pad = px(SizeExtension::dw(16, 16));
        column->setContentsMargins(pad, 0, pad, pad);
        column->setSpacing(px(SizeExtension::dh(12, 14)));
        // Works on a copy of each card's style and changes the radius alone, so the white fill
        // from card() stays.
        for (TapBox *box : {summary, overview}) {
            BoxStyle style = box->boxStyle();
            style.radius = SizeExtension::r(12);
            box->setBoxStyle(style);
        }
        summaryColumn->setContentsMargins(pad, pad, pad, pad);
        summaryName->setFont(core::widgetFont(SizeExtension::dr(16, 17), QFont::Bold));
        total->setFont(core::widgetFont(SizeExtension::dr(14, 15)));
        m_overviewColumn->setContentsMargins(pad, pad, pad, pad);
        m_overviewColumn->setSpacing(px(SizeExtension::dh(10, 12)));
        overviewName->setFont(core::widgetFont(SizeExtension::dr(16, 17), QFont::Bold));
        overviewGap->setFixedWidth(px(SizeExtension::dw(8, 8)));
        overviewHint->setFont(core::widgetFont(SizeExtension::dr(12, 13)));
        // The review is made from the question shown, so it is made again at the new sizes.
        rebuildReview();
    });
}

// An index outside the list is ignored and the current question stays, so m_shownIndex remains
// usable as a subscript. With 5 questions, 0 to 4 are accepted. Showing the current question again
// is allowed and simply rebuilds the review.
void PracticeFinishPage::showQuestion(int index)
{
    if (index < 0 || index >= int(m_exercises.size()))
        return;
    m_shownIndex = index;
    rebuildReview();
}

// Builds the whole review for m_shownIndex: the chip grid first, then question, options, answer
// line and analysis. Nothing is updated in place, so the border of the shown chip, the texts and
// the sizes cannot get out of step with each other. An empty question list leaves just an empty
// grid.
void PracticeFinishPage::rebuildReview()
{
    // A chip's click leads here through showQuestion, so the chip that sent the signal sits inside
    // the old review. Deleting it at once would destroy the sender during its own signal;
    // deleteLater waits for the event loop, and hiding takes the old review out of the layout
    // until then.
    if (m_review) {
        m_review->hide();
        m_review->deleteLater();
    }
    auto *review = new QWidget;
    review->setObjectName(QStringLiteral("finishReview"));
    auto *column = new QVBoxLayout(review);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(10, 12)));

    auto *grid = new QWidget(review);
    auto *flow = new core::FlowLayout(px(SizeExtension::dw(12, 12)), px(SizeExtension::dh(10, 10)), grid);
    flow->setContentsMargins(0, 0, 0, 0);
    const double chipSize = SizeExtension::dr(34, 36);
    for (int i = 0; i < int(m_exercises.size()); ++i) {
        // An unanswered question has no key and counts as wrong here, so its chip is red too.
        const bool right = isAnsweredRight(m_exercises[std::size_t(i)], chosenAt(m_chosen, i));
        const QColor color = right ? kGreen : kRed;
        BoxStyle style;
        style.fill = QColor(color.red(), color.green(), color.blue(), 26);
        style.radius = -1;
        if (i == m_shownIndex) {
            style.border = color;
            style.borderWidth = 1.5;
        }
        auto *chip = new TapBox(style, grid);
        chip->setObjectName(QStringLiteral("finishChip"));
        chip->setProperty("right", right);
        chip->setTappable(true);
        chip->setFixedSize(px(chipSize), px(chipSize));
        auto *layout = new QHBoxLayout(chip);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = plainLabel(QString::number(i + 1), core::widgetFont(SizeExtension::dr(14, 15), QFont::Medium),
                                 right ? kGreenText : kRed, chip);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        // i is copied into the lambda, so each chip keeps its own question index, while its label
        // shows i + 1.
        connect(chip, &TapBox::clicked, this, [this, i]() { showQuestion(i); });
        flow->addWidget(chip);
    }
    column->addWidget(grid);

    // m_shownIndex is 0 for an empty list too, so the subscript below needs this check.
    if (!m_exercises.empty()) {
        const ExercisesList &exercise = m_exercises[std::size_t(m_shownIndex)];
        const auto chosen = chosenAt(m_chosen, m_shownIndex);
        const QString question = exercise.qEn ? *exercise.qEn : exercise.qCn.value_or(QString());
        auto *questionLabel = plainLabel(question, core::widgetFont(SizeExtension::dr(15, 16), QFont::Medium, true), kDark, review, true);
        questionLabel->setObjectName(QStringLiteral("finishQuestion"));
        column->addWidget(questionLabel);
        const QString answer = exercise.ans.value_or(QString());
        for (const auto &option : reviewOptions(exercise, chosen)) {
            // reviewOptions returns only the right option and the chosen one, so a card that is
            // not the wrong pick is the right answer. With answer B and choice C, B gets the green
            // card and C the red one; with choice B, or with no choice, B stands alone in green.
            const bool wrongPick = chosen && *chosen == option.k.value_or(QString()) && *chosen != answer;
            const QColor color = wrongPick ? kRed : kGreen;
            BoxStyle style;
            style.fill = QColor(color.red(), color.green(), color.blue(), 20);
            style.border = color;
            style.radius = SizeExtension::r(10);
            auto *optionCard = new TapBox(style, review);
            optionCard->setObjectName(wrongPick ? QStringLiteral("finishOptionWrong") : QStringLiteral("finishOptionRight"));
            auto *row = new QHBoxLayout(optionCard);
            const int pad = px(SizeExtension::dw(12, 12));
            row->setContentsMargins(pad, pad / 2, pad, pad / 2);
            auto *text = plainLabel(optionText(option), core::widgetFont(SizeExtension::dr(14, 15), QFont::Normal, true), kDark, optionCard, true);
            text->setObjectName(QStringLiteral("finishOptionText"));
            row->addWidget(text, 1);
            row->addWidget(new core::AssetIconView(wrongPick ? QStringLiteral("assets/svg/article/error.svg")
                                                             : QStringLiteral("assets/svg/article/correct.svg"),
                                                   QSizeF(SizeExtension::r(18), SizeExtension::r(18)), optionCard));
            column->addWidget(optionCard);
        }
        auto *answers = new QHBoxLayout;
        const QFont font = core::widgetFont(SizeExtension::dr(14, 15));
        answers->addWidget(plainLabel(QStringLiteral("正确答案："), font, kDark, review));
        answers->addWidget(plainLabel(answer, core::widgetFont(SizeExtension::dr(14, 15), QFont::Bold), kGreenText, review));
        answers->addStretch();
        answers->addWidget(plainLabel(QStringLiteral("已选答案："), font, kDark, review));
        // The dash stands for a question without a choice, the same sign that exerciseResultBody
        // reports.
        auto *picked = chosen ? plainLabel(*chosen, core::widgetFont(SizeExtension::dr(14, 15), QFont::Bold),
                                           *chosen == answer ? kGreenText : kRed, review)
                              : plainLabel(QStringLiteral("-"), font, kDark, review);
        picked->setObjectName(QStringLiteral("finishChosen"));
        answers->addWidget(picked);
        column->addLayout(answers);

        BoxStyle analysisStyle;
        analysisStyle.fill = QColor(0xF5, 0xF6, 0xF8);
        analysisStyle.radius = SizeExtension::r(8);
        auto *analysis = new TapBox(analysisStyle, review);
        auto *analysisColumn = new QVBoxLayout(analysis);
        const int pad = px(SizeExtension::r(12));
        analysisColumn->setContentsMargins(pad, pad, pad, pad);
        auto *analysisTitle = new QHBoxLayout;
        auto *icon = new core::AssetIconView(QStringLiteral("assets/images/article/answer.png"),
                                             QSizeF(SizeExtension::r(18), SizeExtension::r(18)), analysis);
        analysisTitle->addWidget(icon);
        analysisTitle->addWidget(plainLabel(QStringLiteral("解析"), core::widgetFont(SizeExtension::dr(14, 15), QFont::Bold), kDark, analysis));
        analysisTitle->addStretch();
        analysisColumn->addLayout(analysisTitle);
        analysisColumn->addWidget(plainLabel(exercise.desc.value_or(QString()), font, kDark, analysis, true));
        analysisColumn->addWidget(plainLabel(QStringLiteral("原文：") + exercise.locEn.value_or(QString()) + QLatin1Char('\n') +
                                                 exercise.locCn.value_or(QString()) + QLatin1Char('\n'),
                                             font, kDark, analysis, true));
        column->addWidget(analysis);
    }
    // addWidget appends at the end of the column, and the title row is the only lasting item
    // before it. The old review may still be in the column, hidden, until its deferred deletion.
    m_overviewColumn->addWidget(review);
    m_review = review;
}

} // namespace article
