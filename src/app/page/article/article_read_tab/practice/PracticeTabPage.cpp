/*
 * Runs the question practice of an article: one page per question in a pager, a bar of buttons
 * below, and the article beside them in landscape. A tap on an option or on the analysis button
 * changes the answer sets here and the counters in the handler; the widgets follow when the
 * controller emits updated. That signal leads either to rebuild, when structure() differs from the
 * one last built for, or to refreshInPlace, which swaps only the parts that need it. A turned
 * window goes through a queued rebuild. The last question's button opens the result page once all
 * questions are answered.
 */
#include "page/article/article_read_tab/practice/PracticeTabPage.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/ArticleWordLookUp.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/BaseController.h"
#include "core/base/Snackbar.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"
#include "page/article/article_read_tab/practice/OriginalTextSheet.h"
#include "page/article/article_read_tab/practice/PracticeFinishPage.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/WidgetColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;
using model::sw_book_read_other_detail::ExercisesList;
using model::sw_book_read_other_detail::Opts;

namespace {

const QColor kBlue(0x33, 0x9A, 0xFA);
const QColor kGreen(0x22, 0xCC, 0x77);
// The right answer's green as a text, in the shade that reads on white and on its pale tint.
const QColor kGreenText = core::widget_colors::kGreenReadable;
const QColor kRed(0xEF, 0x41, 0x48);
const QColor kDark(0x19, 0x1D, 0x31);
const QColor kAccent(0x0F, 0xAE, 0xFF);
const QColor kDisabled(0xD9, 0xD9, 0xD9);
const QColor kAnalysisOn(0x1B, 0x88, 0xEE);
const QColor kCardFill(0xF2, 0xF8, 0xFF);
const QColor kGrey(0x99, 0x99, 0x99);
const QString kCorrectIcon = QStringLiteral("assets/svg/article/correct.svg");
const QString kErrorIcon = QStringLiteral("assets/svg/article/error.svg");

int px(double value)
{
    return int(std::lround(value));
}

QColor stateColor(const QString &state)
{
    if (state == kOptionSuccess)
        return kGreen;
    if (state == kOptionError)
        return kRed;
    return kBlue;
}

// Gives nullopt, not an empty string, for a question without a choice, so the answer line can show
// a dash and questionState can tell no choice from a key that is empty.
std::optional<QString> chosenFor(const ChosenOptions &map, int index)
{
    const auto found = map.constFind(index);
    return found == map.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

// The thin progress bar with its knob.
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(double fraction, QWidget *parent = nullptr) : QWidget(parent), m_fraction(fraction)
    {
        setFixedHeight(px(SizeExtension::dh(10, 12)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double knob = height();
        const double track = std::max(2.0, height() / 3.0);
        // The track is inset by half a knob on each side so that the knob stays inside the widget
        // at both ends. At 212 by 12 pixels the knob is 12 wide and the track 4 high, running from
        // x 6 to 206; a fraction of 0.25 puts the knob's centre at 56.
        const QRectF line(knob / 2, (height() - track) / 2, width() - knob, track);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE8, 0xEB, 0xF0));
        painter.drawRoundedRect(line, track / 2, track / 2);
        const double end = line.left() + line.width() * m_fraction;
        painter.setBrush(kBlue);
        painter.drawRoundedRect(QRectF(line.left(), line.top(), end - line.left(), track), track / 2, track / 2);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(kBlue, 2));
        // The 2 pixel pen reaches 1 pixel beyond the radius, so the radius is 1 less than half the
        // knob and the ring is not cut off at the edge.
        painter.drawEllipse(QPointF(end, height() / 2.0), knob / 2 - 1, knob / 2 - 1);
    }

private:
    double m_fraction;
};

QWidget *countTag(const QString &icon, int count, const QColor &color, QWidget *parent)
{
    auto *tag = new QWidget(parent);
    auto *row = new QHBoxLayout(tag);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::dw(3, 3)));
    row->addWidget(new core::AssetIconView(icon, QSizeF(SizeExtension::r(16), SizeExtension::r(16)), tag));
    row->addWidget(plainLabel(QString::number(count), core::widgetFont(SizeExtension::dr(14, 15), QFont::Medium), color, tag));
    return tag;
}

// Picture option cards are each 0.8 of half the row (less the gap between two), and the mark of
// an answered card sits in its top right corner; both follow the width the row is given.
class PictureCardSizer : public QObject {
public:
    PictureCardSizer(QWidget *row, int gap) : QObject(row), m_row(row), m_gap(gap) { row->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_row && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        // A row 372 wide with a gap of 12 gives 0.8 * 360 / 2 = 144 per card, so two cards and the
        // gap take 300 and leave a margin. The lower bound of 1 covers a row not yet wide enough
        // to hold the gap.
        const int width = std::max(1, int(0.8 * (m_row->width() - m_gap) / 2));
        // Cards and marks are found by object name among direct children, so buildOptions has to
        // create each card with the row widget as its parent and keep these names. Only picture
        // cards with a state other than normal have a mark.
        for (QWidget *card : m_row->findChildren<QWidget *>(QStringLiteral("optionCard"), Qt::FindDirectChildrenOnly)) {
            card->setFixedWidth(width);
            if (auto *mark = card->findChild<QWidget *>(QStringLiteral("optionMark"), Qt::FindDirectChildrenOnly))
                mark->move(width - mark->width(), 0);
        }
    }

    QWidget *m_row;
    int m_gap;
};

} // namespace

QString unfinishedQuestionsText(int remaining)
{
    return QStringLiteral("还有") + QString::number(remaining) + QStringLiteral("道题没作完，请继续作答");
}

// The page goes on using this handler and its controller after the build, for the counters,
// isShowAnalysis and the data, so both have to stay alive as long as the page handles events.
QWidget *PracticeTabHandler::buildContent()
{
    return new PracticeTabPage(controller(), this);
}

// Creates what outlives a rebuild: the panel, its row and the article pane. Question pages, action
// bar and the empty notice come from rebuild, which is called last because it needs all of these.
PracticeTabPage::PracticeTabPage(ArticleReadTabController *controller, PracticeTabHandler *handler, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_handler(handler),
      m_wordTapRecognizers([this](const QString &word) { handleWordTap(word); }),
      m_voiceUtils(new media::DefaultVoiceUtils(this))
{
    setObjectName(QStringLiteral("practiceTabPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(px(SizeExtension::dw(12, 0)), px(SizeExtension::dh(4, 4)), px(SizeExtension::dw(12, 0)), 0);
    BoxStyle panel;
    panel.fill = QColor(Qt::white);
    panel.radius = SizeExtension::r(16);
    panel.topCornersOnly = true;
    m_panel = new TapBox(panel, this);
    outer->addWidget(m_panel);
    m_row = new QHBoxLayout(m_panel);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_articleScroll = new QScrollArea(m_panel);
    m_articleScroll->setObjectName(QStringLiteral("practiceArticle"));
    m_articleScroll->setFrameShape(QFrame::NoFrame);
    m_articleScroll->setWidgetResizable(true);
    m_articleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_articleScroll);
    auto *articleContent = new QWidget;
    auto *articleColumn = new QVBoxLayout(articleContent);
    const int pad = px(SizeExtension::dw(16, 16));
    articleColumn->setContentsMargins(pad, pad, pad, pad);
    m_articleList = new ExtensiveParagraphListWidget(articleContent);
    articleColumn->addWidget(m_articleList);
    articleColumn->addStretch();
    m_articleScroll->setWidget(articleContent);
    m_row->addWidget(m_articleScroll, 1);

    // Answers and counters change the question pages in place, so a page keeps its scroll
    // position; only other questions or another layout build the pager anew.
    connect(m_controller, &core::Controller::updated, this, [this]() {
        if (m_builtFor != structure())
            rebuild();
        else
            refreshInPlace();
    });
    rebuild();
}

// Holds what decides whether the built widgets still fit: the detail generation, the number of
// questions and the orientation. A tapped option changes none of the three, so the pages stay;
// turning the window changes the last, so they are built anew.
PracticeTabPage::Structure PracticeTabPage::structure() const
{
    return {m_controller->detailGeneration(), int(exercises().size()), SizeExtension::isLandscapeWindow()};
}

PracticeTabPage::~PracticeTabPage()
{
    m_voiceUtils->disposeAllSources();
    m_wordTapRecognizers.disposeAll();
}

// Returns a copy, empty when the extra detail is absent or carries no list. Callers that index it
// keep the copy in a local, so one pass works on one list even if the controller's data changes.
Exercises PracticeTabPage::exercises() const
{
    const auto &extras = m_controller->readOtherDetail();
    return extras ? extras->exercisesList.value_or(Exercises{}) : Exercises{};
}

void PracticeTabPage::configureArticlePane()
{
    const auto &detail = m_controller->readDetail();
    ExtensiveParagraphStyle style;
    style.primary = QColor(0x1D, 0x1D, 0x1F);
    style.secondary = kGrey;
    style.highlight = QColor(0, 0, 0, 31);
    style.fontSizeValue = 0;
    style.fontWeight = 500;
    style.showChinese = false;
    ExtensiveParagraphHost host;
    host.recognizers = m_wordTapRecognizers.source();
    // The callbacks are handed to the paragraph list and may be called later, so they hold a
    // QPointer and do nothing once the page is gone.
    QPointer<PracticeTabPage> self(this);
    host.onHighlight = [self](const QString &text) {
        if (!self)
            return;
        self->m_highlightWord = text;
        self->configureArticlePane();
    };
    host.onHighlightClear = [self]() {
        if (!self)
            return;
        self->m_highlightWord.clear();
        self->configureArticlePane();
    };
    m_articleList->setConfiguration(
        detail ? detail->extensiveList.value_or(std::vector<model::sw_book_read_detail::ExtensiveList>{})
               : std::vector<model::sw_book_read_detail::ExtensiveList>{},
        detail ? detail->specialWords.value_or(std::vector<model::sw_book_read_detail::SpecialWords>{})
               : std::vector<model::sw_book_read_detail::SpecialWords>{},
        style, m_highlightWord, host);
}

// Replaces the pager, the action bar and the empty notice for the current data and orientation.
// The answer sets are left alone and m_currentIndex is only clamped, so a turned window shows the
// same question with its answers. With an empty list the notice takes the whole row.
void PracticeTabPage::rebuild()
{
    // Cleared first, so a queued call from scheduleRebuild that is still on its way finds nothing
    // to do.
    m_rebuildPending = false;
    m_builtFor = structure();
    // The page records and the bar pointer refer to the widgets about to be deleted; without
    // clearing them refreshInPlace could work on the old ones.
    m_questionPages.clear();
    m_actionBar = nullptr;
    restorePageIndexAfterOrientationChange();
    const Exercises list = exercises();
    const bool landscape = SizeExtension::isLandscapeWindow();
    // The call can come from a button inside the old exercise, by way of changeQuestion, so the
    // old widgets are hidden now and deleted only when control is back in the event loop.
    if (m_exercise) {
        m_exercise->hide();
        m_exercise->deleteLater();
    }
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
    }
    // Returns before the clamp below, which needs a non-empty list: with none, its upper bound
    // would be -1 and lie under the lower one.
    if (list.empty()) {
        m_articleScroll->hide();
        m_empty = plainLabel(kNoExerciseText, core::widgetFont(SizeExtension::dr(14, 15)), kGrey, m_panel);
        m_empty->setObjectName(QStringLiteral("practiceEmpty"));
        static_cast<QLabel *>(m_empty.data())->setAlignment(Qt::AlignCenter);
        m_row->addWidget(m_empty, 1);
        return;
    }
    m_articleScroll->setVisible(landscape);
    if (landscape)
        configureArticlePane();
    // Keeps the old position where it still exists: index 7 becomes 4 in a list of 5.
    m_currentIndex = std::clamp(m_currentIndex, 0, int(list.size()) - 1);

    auto *exercise = new QWidget(m_panel);
    exercise->setObjectName(QStringLiteral("practiceExercise"));
    auto *column = new QVBoxLayout(exercise);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *pager = new ArticleTabPager(exercise);
    pager->setObjectName(QStringLiteral("practiceQuestions"));
    // buildQuestionPage also appends to m_questionPages, so building in list order is what makes
    // entry i belong to question i.
    for (int i = 0; i < int(list.size()); ++i)
        pager->addPage(buildQuestionPage(i, list));
    pager->jumpTo(m_currentIndex);
    // Apart from the clamp above, m_currentIndex changes only here, after the move is finished and
    // not when a button starts it. isShowAnalysis then follows the new question, and
    // refreshInPlace renews the action bar, whose texts and enabled buttons depend on both.
    connect(pager, &ArticleTabPager::settled, this, [this](int index) {
        if (index == m_currentIndex)
            return;
        m_currentIndex = index;
        m_handler->isShowAnalysis = m_revealedIndexes.contains(index);
        refreshInPlace();
    });
    column->addWidget(pager, 1);
    m_actionBar = buildBottomActionBar(int(list.size()));
    column->addWidget(m_actionBar);
    m_row->addWidget(exercise, 1);
    m_exercise = exercise;
    m_pager = pager;
}

QWidget *PracticeTabPage::buildQuestionPage(int index, const Exercises &list)
{
    const ExercisesList &exercise = list[std::size_t(index)];
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int pad = px(SizeExtension::dw(16, 16));
    column->setContentsMargins(pad, px(SizeExtension::dh(14, 16)), pad, pad);
    column->setSpacing(px(SizeExtension::dh(12, 14)));
    QuestionPage page;
    page.scroll = scroll;
    page.progress = buildProgressSection(index + 1, int(list.size()));
    column->addWidget(page.progress);
    auto *title = plainLabel(exercise.qEn.value_or(QString()), core::widgetFont(SizeExtension::dr(15, 17), QFont::Medium, true),
                             kDark, content, true);
    title->setObjectName(QStringLiteral("questionTitle"));
    column->addWidget(title);
    page.body = buildQuestionBody(index, exercise);
    column->addWidget(page.body);
    column->addStretch();
    scroll->setWidget(content);
    // Must describe the state the parts were just built from, because refreshInPlace compares
    // against it to decide what is out of date.
    page.shown = questionState(index);
    m_questionPages.push_back(page);
    return scroll;
}

// The first two values belong to this question, the counters to all of them. One answer thus makes
// every page's state differ, but only in the counters for the other pages.
PracticeTabPage::QuestionState PracticeTabPage::questionState(int index) const
{
    return {m_revealedIndexes.contains(index), chosenFor(m_selectedOptionMap, index), m_handler->errorNum,
            m_handler->correctNum};
}

QWidget *PracticeTabPage::buildQuestionBody(int index, const ExercisesList &exercise)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("questionBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(12, 14)));
    // buildOptions dereferences opts and reads its first element, so an absent or empty list is
    // kept away from it.
    if (exercise.opts && !exercise.opts->empty())
        column->addWidget(buildOptions(index, exercise));
    if (m_revealedIndexes.contains(index))
        column->addWidget(buildAnswerSection(index, exercise));
    return body;
}

// part must sit in a parent whose layout is a QVBoxLayout, as the cast is unchecked. The reference
// is updated at the end, so the caller's pointer names the new widget; the old one is deleted
// later because the click being handled may come from inside it.
void PracticeTabPage::replaceInColumn(QPointer<QWidget> &part, QWidget *replacement)
{
    auto *column = static_cast<QVBoxLayout *>(part->parentWidget()->layout());
    column->insertWidget(column->indexOf(part), replacement);
    // Shown now rather than at the layout's next turn, so its size counts at once. Showing lays
    // the columns around it out there and then: the old part goes first, or the page is laid out
    // with both for a moment, and an answer brought into view meanwhile is scrolled for a
    // shorter view than the one that follows.
    part->hide();
    replacement->show();
    part->deleteLater();
    part = replacement;
}

// With five questions, a right answer on the third raises the correct count: all five pages get a
// new progress section, but only the third gets a new body. A page whose state equals what it
// shows is skipped. The action bar carries no such record and is renewed each time.
void PracticeTabPage::refreshInPlace()
{
    const Exercises list = exercises();
    for (int i = 0; i < int(m_questionPages.size()) && i < int(list.size()); ++i) {
        QuestionPage &page = m_questionPages[std::size_t(i)];
        const QuestionState now = questionState(i);
        if (!page.scroll || !page.progress || !page.body || now == page.shown)
            continue;
        if (now.errors != page.shown.errors || now.corrects != page.shown.corrects)
            replaceInColumn(page.progress, buildProgressSection(i + 1, int(list.size())));
        const bool newlyRevealed = now.revealed && !page.shown.revealed;
        if (now.revealed != page.shown.revealed || now.chosen != page.shown.chosen)
            replaceInColumn(page.body, buildQuestionBody(i, list[std::size_t(i)]));
        page.shown = now;
        if (newlyRevealed)
            keepAnswerInView(page);
    }
    if (m_actionBar) {
        QWidget *bar = buildBottomActionBar(int(list.size()));
        QPointer<QWidget> old = m_actionBar;
        replaceInColumn(old, bar);
        m_actionBar = bar;
    }
}

void PracticeTabPage::keepAnswerInView(const QuestionPage &page)
{
    // The answer opens under the option just tapped, often below the fold: bring it up once
    // the page has its new height.
    QPointer<QScrollArea> scroll = page.scroll;
    QPointer<QWidget> body = page.body;
    const auto reveal = [scroll, body]() {
        if (!scroll || !body)
            return;
        if (auto *answer = body->findChild<QWidget *>(QStringLiteral("answerSection")))
            scroll->ensureWidgetVisible(answer, 0, px(SizeExtension::dh(12, 14)));
    };
    // The scroll area sizes its content at the next turn of the event loop; size it now so
    // that the answer's place is known.
    if (QWidget *content = scroll->widget(); content && content->layout()) {
        content->layout()->activate();
        // Wrapped text gets taller as it gets narrower, so the height is asked for the viewport's
        // width. The viewport's own height is the minimum: content needing 900 in a viewport of
        // 600 becomes 900 high, content needing 400 becomes 600.
        const int width = scroll->viewport()->width();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        content->resize(width, std::max(height, scroll->viewport()->height()));
    }
    // Scrolls at once from the sizes just set, then again from the queue, when pending layout work
    // may have moved the answer. A rebuild can remove the page in between, which is why the lambda
    // holds QPointers.
    reveal();
    QMetaObject::invokeMethod(scroll, reveal, Qt::QueuedConnection);
}

QWidget *PracticeTabPage::buildProgressSection(int number, int count)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(8, 8)));
    auto *row = new QHBoxLayout;
    row->setSpacing(px(SizeExtension::dw(4, 4)));
    row->addWidget(plainLabel(QString::number(number), core::widgetFont(SizeExtension::dr(22, 24), QFont::Bold), kBlue, section),
                   0, Qt::AlignBottom);
    row->addWidget(plainLabel(QStringLiteral("/") + QString::number(count), core::widgetFont(SizeExtension::dr(14, 15)), kDark, section),
                   0, Qt::AlignBottom);
    // In landscape the article is already beside the questions, so the button that opens it is
    // left out. The orientation is part of structure(), so a turn builds this section again.
    if (!SizeExtension::isLandscapeWindow()) {
        BoxStyle pillStyle;
        pillStyle.border = kBlue;
        pillStyle.radius = -1;
        auto *original = new TapBox(pillStyle, section);
        original->setObjectName(QStringLiteral("showOriginalText"));
        original->setTappable(true);
        auto *pillRow = new QHBoxLayout(original);
        pillRow->setContentsMargins(px(SizeExtension::dw(10, 10)), px(SizeExtension::dh(3, 3)), px(SizeExtension::dw(10, 10)),
                                    px(SizeExtension::dh(3, 3)));
        pillRow->addWidget(plainLabel(QStringLiteral("查看原文"), core::widgetFont(SizeExtension::dr(12, 13)), kBlue, original));
        connect(original, &TapBox::clicked, this, [this]() { showOriginalTextSheet(); });
        row->addSpacing(px(SizeExtension::dw(8, 8)));
        row->addWidget(original, 0, Qt::AlignVCenter);
    }
    row->addStretch();
    auto *errors = countTag(kErrorIcon, m_handler->errorNum, kRed, section);
    errors->setObjectName(QStringLiteral("errorTag"));
    row->addWidget(errors);
    row->addSpacing(px(SizeExtension::dw(10, 10)));
    auto *corrects = countTag(kCorrectIcon, m_handler->correctNum, kGreenText, section);
    corrects->setObjectName(QStringLiteral("correctTag"));
    row->addWidget(corrects);
    column->addLayout(row);
    // Question 3 of 10 gives 0.3 and the last one a full bar. The check on count avoids a division
    // by zero.
    const double fraction = count > 0 ? std::clamp(double(number) / count, 0.0, 1.0) : 0.0;
    column->addWidget(new ProgressBar(fraction, section));
    return section;
}

// Expects opts to be set and not empty, which buildQuestionBody checks. State, border and mark are
// fixed when the cards are built; a change of the choice or the reveal brings a new set through
// refreshInPlace.
QWidget *PracticeTabPage::buildOptions(int index, const ExercisesList &exercise)
{
    const std::vector<Opts> &options = *exercise.opts;
    // The first option decides for all: if it has an image address, each option is laid out as a
    // picture card.
    const bool pictures = !options.front().imgUrl.value_or(QString()).isEmpty();
    const bool revealed = m_revealedIndexes.contains(index);
    const auto chosen = chosenFor(m_selectedOptionMap, index);
    auto *box = new QWidget;
    box->setObjectName(pictures ? QStringLiteral("pictureOptions") : QStringLiteral("textOptions"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const int pictureGap = px(SizeExtension::dw(12, 12));
    column->setSpacing(pictures ? pictureGap : px(SizeExtension::dh(10, 10)));
    QHBoxLayout *pictureRow = nullptr;
    if (pictures)
        new PictureCardSizer(box, pictureGap);
    for (int i = 0; i < int(options.size()); ++i) {
        const Opts &option = options[std::size_t(i)];
        const QString state = optionState(exercise, option, revealed, chosen);
        BoxStyle style;
        style.fill = kCardFill;
        style.border = stateColor(state);
        style.radius = SizeExtension::r(10);
        auto *card = new TapBox(style, box);
        card->setObjectName(QStringLiteral("optionCard"));
        card->setProperty("optionState", state);
        card->setProperty("optionKey", option.k.value_or(QString()));
        card->setTappable(true);
        if (pictures) {
            auto *cardColumn = new QVBoxLayout(card);
            const int cardPad = px(SizeExtension::r(8));
            cardColumn->setContentsMargins(cardPad, cardPad, cardPad, cardPad);
            core::CustomNetworkImage::Options imageOptions;
            imageOptions.fit = core::BoxFit::contain;
            imageOptions.fadeInMs = 500;
            auto *image = new core::CustomNetworkImage(option.imgUrl.value_or(QString()), imageOptions, card);
            image->setFixedHeight(px(SizeExtension::dh(90, 110)));
            cardColumn->addWidget(image);
            auto *key = plainLabel(option.k.value_or(QString()), core::widgetFont(SizeExtension::dr(14, 15), QFont::Medium, true), kDark, card);
            key->setAlignment(Qt::AlignCenter);
            cardColumn->addWidget(key);
            // The mark is not put in the card's layout; PictureCardSizer finds it by its object
            // name and moves it to the top right corner.
            if (state != kOptionNormal) {
                auto *mark = new core::AssetIconView(state == kOptionSuccess ? kCorrectIcon : kErrorIcon,
                                                     QSizeF(SizeExtension::r(18), SizeExtension::r(18)), card);
                mark->setObjectName(QStringLiteral("optionMark"));
            }
            // Two cards a row, each row centred as a whole, as a wrapping run would be.
            if (i % 2 == 0) {
                pictureRow = new QHBoxLayout;
                pictureRow->setSpacing(pictureGap);
                pictureRow->addStretch(1);
                column->addLayout(pictureRow);
            }
            pictureRow->addWidget(card);
            // Three options give a full row of two and a row with the third alone; the stretch on
            // both sides centres it. The closing stretch is added after the second card of a row
            // or after the last card. pictureRow is set before its first use because index 0 is
            // even.
            if (i % 2 == 1 || i + 1 == int(options.size()))
                pictureRow->addStretch(1);
        } else {
            card->setMinimumHeight(px(SizeExtension::dh(50, 50)));
            auto *row = new QHBoxLayout(card);
            const int cardPad = px(SizeExtension::dw(14, 14));
            row->setContentsMargins(cardPad, px(SizeExtension::dh(8, 8)), cardPad, px(SizeExtension::dh(8, 8)));
            const QString text = option.k.value_or(QString()) + QStringLiteral(". ") +
                                 (option.en ? *option.en : option.cn.value_or(QString()));
            auto *label = plainLabel(text, core::widgetFont(SizeExtension::dr(14, 16), QFont::Normal, true), kDark, card, true);
            row->addWidget(label, 1);
            if (state != kOptionNormal)
                row->addWidget(new core::AssetIconView(state == kOptionSuccess ? kCorrectIcon : kErrorIcon,
                                                       QSizeF(SizeExtension::r(18), SizeExtension::r(18)), card));
            column->addWidget(card);
        }
        // option refers into the caller's local copy of the list, which is gone by the time of a
        // tap, so the lambda takes its own copy.
        const Opts copy = option;
        connect(card, &TapBox::clicked, this, [this, index, copy]() { handleOptionTap(index, copy); });
    }
    return box;
}

// buildQuestionBody calls this only for a revealed question. It can lack a choice, since
// toggleAnalysis reveals the answer without one; the chosen side then shows a dash.
QWidget *PracticeTabPage::buildAnswerSection(int index, const ExercisesList &exercise)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("answerSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(10, 10)));
    const QFont font = core::widgetFont(SizeExtension::dr(14, 15));
    const QFont bold = core::widgetFont(SizeExtension::dr(14, 15), QFont::Bold);
    auto *row = new QHBoxLayout;
    row->addWidget(plainLabel(QStringLiteral("正确答案："), font, kDark, section));
    auto *answer = plainLabel(exercise.ans.value_or(QString()), bold, kGreenText, section);
    answer->setObjectName(QStringLiteral("rightAnswer"));
    row->addWidget(answer);
    row->addStretch();
    row->addWidget(plainLabel(QStringLiteral("已选答案："), font, kDark, section));
    const auto chosen = chosenFor(m_selectedOptionMap, index);
    QLabel *picked = chosen ? plainLabel(*chosen, bold, isAnsweredRight(exercise, chosen) ? kGreenText : kRed, section)
                            : plainLabel(QStringLiteral("-"), font, kDark, section);
    picked->setObjectName(QStringLiteral("chosenAnswer"));
    row->addWidget(picked);
    column->addLayout(row);

    BoxStyle boxStyle;
    boxStyle.fill = QColor(0xF5, 0xF6, 0xF8);
    boxStyle.radius = SizeExtension::r(8);
    auto *box = new TapBox(boxStyle, section);
    auto *boxColumn = new QVBoxLayout(box);
    const int pad = px(SizeExtension::r(12));
    boxColumn->setContentsMargins(pad, pad, pad, pad);
    const QString passage = QStringLiteral("原文：") + exercise.locEn.value_or(QString()) + QLatin1Char('\n') +
                            exercise.locCn.value_or(QString()) + QLatin1Char('\n');
    auto *passageLabel = plainLabel(passage, font, kDark, box, true);
    passageLabel->setObjectName(QStringLiteral("answerPassage"));
    boxColumn->addWidget(passageLabel);
    auto *analysis = plainLabel(QStringLiteral("解析：") + exercise.desc.value_or(QString()) + QLatin1Char('\n'), font, kDark, box, true);
    analysis->setObjectName(QStringLiteral("answerAnalysis"));
    boxColumn->addWidget(analysis);
    column->addWidget(box);
    return section;
}

QWidget *PracticeTabPage::buildBottomActionBar(int count)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("practiceActionBar"));
    auto *row = new QHBoxLayout(bar);
    const int pad = px(SizeExtension::dw(16, 16));
    row->setContentsMargins(pad, px(SizeExtension::dh(8, 10)), pad, px(SizeExtension::dh(10, 14)));
    row->setSpacing(px(SizeExtension::dw(12, 12)));

    auto *analysis = new TapBox(BoxStyle{}, bar);
    analysis->setObjectName(QStringLiteral("analysisToggle"));
    analysis->setTappable(true);
    analysis->setProperty("open", m_handler->isShowAnalysis);
    auto *analysisColumn = new QVBoxLayout(analysis);
    analysisColumn->setContentsMargins(0, 0, 0, 0);
    analysisColumn->setSpacing(px(SizeExtension::dh(2, 2)));
    analysisColumn->addWidget(new core::AssetIconView(m_handler->isShowAnalysis
                                                          ? QStringLiteral("assets/svg/article/open_analysis.svg")
                                                          : QStringLiteral("assets/svg/article/close_analysis.svg"),
                                                      QSizeF(SizeExtension::r(20), SizeExtension::r(20)), analysis),
                              0, Qt::AlignHCenter);
    analysisColumn->addWidget(plainLabel(QStringLiteral("解析"), core::widgetFont(SizeExtension::dr(12, 12)),
                                         m_handler->isShowAnalysis ? kAnalysisOn : kDark, analysis),
                              0, Qt::AlignHCenter);
    connect(analysis, &TapBox::clicked, this, [this]() { toggleAnalysis(); });
    row->addWidget(analysis);

    const auto button = [&](const QString &name, const QString &text, bool enabled, bool primary) {
        BoxStyle style;
        style.radius = -1;
        const QColor accent = enabled ? kAccent : kDisabled;
        if (primary)
            style.gradient = std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF));
        else {
            style.fill = QColor(Qt::white);
            style.border = accent;
        }
        style.opacity = enabled ? 1.0 : 0.5;
        auto *box = new TapBox(style, bar);
        box->setObjectName(name);
        box->setTappable(enabled);
        // An unavailable step is a disabled control, greyed as such, not a text to read.
        box->setEnabled(enabled);
        box->setFixedHeight(px(SizeExtension::dh(38, 38)));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = plainLabel(text, core::widgetFont(SizeExtension::fs(14), QFont::Medium),
                                 primary ? QColor(Qt::white) : accent, box);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return box;
    };
    auto *previous = button(QStringLiteral("previousQuestion"), QStringLiteral("上一题"), m_currentIndex > 0, false);
    connect(previous, &TapBox::clicked, this, [this]() { changeQuestion(m_currentIndex - 1); });
    row->addWidget(previous, 1);
    // With 5 questions index 4 is the last, and the same button then finishes the practice instead
    // of moving on; onMainButton repeats the test at the click.
    const bool last = m_currentIndex >= count - 1;
    auto *main = button(QStringLiteral("mainQuestionButton"), last ? QStringLiteral("完成答题") : QStringLiteral("下一题"), true, true);
    connect(main, &TapBox::clicked, this, [this]() { onMainButton(); });
    row->addWidget(main, 1);
    return bar;
}

// Only the first tap on a question counts; later taps, and taps after toggleAnalysis, find the
// index in m_answeredIndexes and are dropped. No widget is changed here: the new look comes with
// the controller's updated signal.
void PracticeTabPage::handleOptionTap(int questionIndex, const Opts &option)
{
    if (m_answeredIndexes.contains(questionIndex))
        return;
    const Exercises list = exercises();
    // The card was built from an earlier copy of the list, so the index is checked against the
    // present one.
    if (questionIndex < 0 || questionIndex >= int(list.size()))
        return;
    const QString key = option.k.value_or(QString());
    // The choice and both sets are written before the counter is raised, so a refresh set off by
    // the counter sees the complete answer.
    m_selectedOptionMap.insert(questionIndex, key);
    m_answeredIndexes.insert(questionIndex);
    m_revealedIndexes.insert(questionIndex);
    if (isAnsweredRight(list[std::size_t(questionIndex)], key)) {
        m_voiceUtils->playAsset(kCorrectSound);
        m_handler->IncreaseCorrectNum();
    } else {
        m_voiceUtils->playAsset(kWrongSound);
        m_handler->isShowAnalysis = true;
        m_handler->IncreaseErrorNum();
    }
}

// Opens the analysis but does not close it again: a revealed question returns at once. Opening it
// without a choice uses up the question, which counts as an error and as answered. No key is
// stored, so the result page shows a dash and the report has status 0.
void PracticeTabPage::toggleAnalysis()
{
    if (m_revealedIndexes.contains(m_currentIndex))
        return;
    m_revealedIndexes.insert(m_currentIndex);
    m_answeredIndexes.insert(m_currentIndex);
    m_handler->isShowAnalysis = true;
    m_handler->IncreaseErrorNum();
}

// Joins several requests into one rebuild that runs from the event loop, after the resize that
// asked for it. The flag is read again there, because a direct call of rebuild may have done the
// work in the meantime.
void PracticeTabPage::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_rebuildPending)
                rebuild();
        },
        Qt::QueuedConnection);
}

// Only starts the move; m_currentIndex follows when the pager settles. The index is not checked
// here, so the callers keep it in range.
void PracticeTabPage::changeQuestion(int index)
{
    // A rebuild still waiting from the last settled question would replace the pager and
    // drop this move half-way, so it is done first.
    if (m_rebuildPending)
        rebuild();
    if (m_pager)
        m_pager->animateTo(index);
}

// Questions can be skipped, so reaching the last one is no proof that all are answered. With 5
// questions and 3 answered the message names 2 and the page stays; the result page opens only when
// none is left.
void PracticeTabPage::onMainButton()
{
    const Exercises list = exercises();
    const int count = int(list.size());
    if (m_currentIndex < count - 1) {
        changeQuestion(m_currentIndex + 1);
        return;
    }
    if (m_answeredIndexes.size() < count) {
        core::Snackbar::show(core::kSnackbarTitle, unfinishedQuestionsText(count - int(m_answeredIndexes.size())));
        return;
    }
    core::RouteUtils::push(this, new PracticeFinishPage(list, m_selectedOptionMap, m_controller->bookId(),
                                                        m_handler->correctNum, m_handler->errorNum));
}

void PracticeTabPage::showOriginalTextSheet()
{
    const auto &detail = m_controller->readDetail();
    if (!detail || !detail->extensiveList || detail->extensiveList->empty())
        return;
    OriginalTextSheet::show(this, *detail->extensiveList, detail->specialWords);
}

void PracticeTabPage::handleWordTap(const QString &word)
{
    openArticleWordLookUp(this, word, &m_isWordTapHandling, [this](const QString &tapped) {
        m_highlightWord = tapped;
        configureArticlePane();
    });
}

// Only records the orientation; the position itself is kept in m_currentIndex. The first call,
// from the constructor's rebuild, sets the value that resizeEvent compares with.
void PracticeTabPage::restorePageIndexAfterOrientationChange()
{
    const bool landscape = SizeExtension::isLandscapeWindow();
    if (!m_lastIsLandscape) {
        m_lastIsLandscape = landscape;
        return;
    }
    if (*m_lastIsLandscape != landscape) {
        m_lastIsLandscape = landscape;
        // The rebuilt pager starts on m_currentIndex, so the question stays the same.
    }
}

// A resize within the same orientation is left to the layouts. After a turn the difference stays
// until rebuild records the new orientation, so further resizes ask again and scheduleRebuild
// drops the repeats.
void PracticeTabPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool landscape = SizeExtension::isLandscapeWindow();
    if (m_lastIsLandscape && *m_lastIsLandscape != landscape)
        scheduleRebuild();
}

} // namespace article
