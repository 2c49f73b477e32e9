/*
 * Shows the read-aloud step and keeps one take and its score through every turn of the window.
 * ReadView chooses the portrait or landscape body and rebuilds it around a single ReadAllView,
 * which in turn rebuilds its own frame around the same buttons, pill and score box. A finished
 * take goes from ReadRecording to score() and on to WordScorer; the result stays in the recording,
 * whose signals lead to refresh() and onScored(). refresh() reads everything from that result, so
 * the view holds no second copy. In arrange() and build() the kept parts must move before the old
 * container is deleted.
 */
#include "page/word/word_detail/widget/read/ReadView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/TextUtils.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/StudyBottomView.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/word/WordDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kRecordingGif = QStringLiteral("assets/svg/wordDetail/other/recording.gif");
// Spelled parts alternate by column index: 0, 2, 4 take the even colour and 1, 3, 5 the odd one.
// The even colour also marks the phoneme text of the selected column.
const QColor kEvenSpell(0x1B, 0x88, 0xEE);
const QColor kOddSpell(0x23, 0xD1, 0x6D);
const QColor kKeyGrey(0x99, 0x99, 0x99);

} // namespace

// ---- ReadAllView

ReadAllView::ReadAllView(const WordDetailBean &bean, bool desktopLandscape, QWidget *parent)
    : QWidget(parent), m_gate(new SightGate(this, [this]() { refresh(); })), m_bean(bean), m_landscape(desktopLandscape)
{
    m_recording = new ReadRecording(QStringLiteral("word"), true, this, this);
    m_recording->setScoring([this](const QString &file) { return score(file); });
    // Both callbacks read m_bean at the moment they are called, so the buttons follow a later
    // setBean() without being told about the new word.
    m_buttons = new ReadButtons(
        m_recording, [this]() { return m_bean.wordVoiceEn.value_or(QString()); },
        [this]() { return qint64(m_bean.autoId.value_or(0)); });

    const auto pillLook = []() {
        return ScorePill::Look{SizeExtension::dh(45, 42), SizeExtension::dr(36, 34), SizeExtension::dh(24, 15),
                               SizeExtension::dr(24, 20), SizeExtension::dr(18, 12), true};
    };
    m_pill = new ScorePill(pillLook());
    m_pillHolder = new QWidget;
    auto *pillRow = new QHBoxLayout(m_pillHolder);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->addWidget(m_pill, 0, Qt::AlignCenter);
    // Takes the pill's place while there is no score; its fixed height is set with the other sizes
    // in the screen callback below.
    m_emptyPill = new QWidget;

    m_scoresBox = new QWidget;
    m_scoresHolder = new QVBoxLayout(m_scoresBox);
    m_scoresHolder->setContentsMargins(0, 0, 0, 0);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_recordingGif = new interaction::PlayingAnimation(kRecordingGif, SizeExtension::dw(108, 57));
    m_recordingGif->setProperty("layoutOverlay", true);
    m_recordingGif->hide();
    // Has to come before the screen callback and the first refresh(): it sets m_recordingArea,
    // which placeRecordingAnimation() reads, and gives the animation its parent.
    arrange();
    // The view lives on while the window is resized in its layout, also with a take running
    // or a score shown: its parts take the window's sizes in place.
    core::followScreen(this, [this, pillLook]() {
        m_pill->setLook(pillLook());
        m_emptyPill->setFixedHeight(px(SizeExtension::dh(74, 42)));
        m_recordingGif->setFixedSize(px(SizeExtension::dw(108, 57)), px(SizeExtension::dh(76, 40)));
        placeRecordingAnimation();
    });

    connect(m_recording, &ReadRecording::changed, this, [this]() { refresh(); });
    connect(m_recording, &ReadRecording::scored, this, [this]() { onScored(); });
    if (WordDetailReadController *read = WordDetailReadController::to()) {
        read->refreshReadMyVoice(false);
        // A change of this state is the signal to forget the take, the score and the selected
        // phoneme; setBean() alone leaves all three as they are.
        read->readInitState.watch(this, [this]() { reset(); });
    }
    if (WordVoiceController *voices = WordVoiceController::to()) {
        // A request to stop the running animations also has to clear the controller's flag for the
        // learner's own playback. The controller is looked up again inside the callback because it
        // may be gone by then.
        voices->stopAllGif.watch(this, [this]() {
            if (WordDetailReadController *read = WordDetailReadController::to())
                read->refreshReadMyVoice(false);
            m_buttons->rewindModelVoice();
        });
    }
    refresh();
    // The phoneme scores and the picture are made in the window's sizes: made again in a
    // resized one.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { refresh(); });
}

ReadAllView::~ReadAllView() = default;

// Turns the view in place. arrange() only moves the parts, so refresh() must follow: the picture
// belongs to landscape alone, the score area has a fixed height only in portrait, and setParent()
// in arrange() hides the recording animation, which a running take needs shown again.
void ReadAllView::setLandscape(bool landscape)
{
    if (landscape == m_landscape)
        return;
    m_landscape = landscape;
    arrange();
    refresh();
}

// Builds a new frame, adds the kept widgets to its layouts and only then lets go of the old frame.
// Adding a widget to a layout reparents it, so whatever is not added here stays a child of the old
// frame and is deleted with it. A new widget that must survive a turn therefore has to be added in
// both branches.
void ReadAllView::arrange()
{
    // The parts that hold the learner's take and score (the buttons, the pill, the scores) move
    // into the new arrangement; the frame around them is made for the layout.
    QPointer<QWidget> old = m_frame;
    // The old frame lives on until the event loop deletes it. Cutting its connections to the
    // screen object keeps a size change in between from reaching callbacks tied to that frame.
    if (old)
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, old, nullptr);
    auto *frame = new QWidget;
    auto *outer = new QHBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *area = new QWidget;
    auto *rightColumn = new QVBoxLayout(area);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    // The previous word line and phonetic row die with the old frame but still exist for now.
    // Clearing the pointers keeps setBean() from updating them and leaves both null in portrait,
    // where ReadView has its own.
    m_word = nullptr;
    m_phonetic = nullptr;
    if (m_landscape) {
        rightColumn->addStretch();
        rightColumn->addWidget(m_pillHolder);
        rightColumn->addWidget(m_emptyPill);
        addScaledSpacing(rightColumn, frame, []() { return SizeExtension::h(30); });
        rightColumn->addWidget(m_buttons);
        rightColumn->addStretch();
        auto *left = new QWidget;
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        m_word = new WordLine(52, 70);
        m_word->setWord(m_bean.wordName.value_or(QString()));
        leftColumn->addWidget(m_word);
        m_phonetic = new PhoneticView(m_bean.autoId.value_or(0), StepType::read);
        leftColumn->addWidget(m_phonetic, 0, Qt::AlignHCenter);
        leftColumn->addWidget(m_scoresBox, 1);
        auto *leftCard = CardBgDecoration::addCardBgDecoration(left, QMargins(), QMargins());
        outer->addWidget(leftCard, 5);
        addScaledSpacing(outer, frame, []() { return SizeExtension::w(24); });
        auto *rightCard = CardBgDecoration::addCardBgDecoration(area, QMargins(), QMargins());
        outer->addWidget(rightCard, 3);
        // The cards were made with empty margins; their padding is set here so that it follows the
        // window's size. The frame is the context, which ties the callback to this arrangement.
        core::followScreen(frame, [leftCard, rightCard]() {
            const QMargins padding(px(SizeExtension::w(20)), px(SizeExtension::h(16)), px(SizeExtension::w(20)),
                                   px(SizeExtension::h(16)));
            leftCard->layout()->setContentsMargins(padding);
            rightCard->layout()->setContentsMargins(padding);
        });
    } else {
        rightColumn->addWidget(m_scoresBox);
        rightColumn->addWidget(m_pillHolder);
        rightColumn->addWidget(m_emptyPill);
        addScaledSpacing(rightColumn, frame, []() { return SizeExtension::dh(20, 24); });
        rightColumn->addWidget(m_buttons);
        outer->addWidget(area);
    }
    m_recordingArea = area;
    // The animation sits in no layout and floats over the area, so it is reparented by hand and
    // positioned by placeRecordingAnimation().
    m_recordingGif->setParent(area);
    m_frame = frame;
    layout()->addWidget(frame);
    // Hidden at once so the layout gives it no more space, and deleted later because the turn may
    // have been started from code still running inside it.
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

PhoneticView *ReadAllView::phoneticView() const
{
    return m_phonetic;
}

// Updates the word line and phonetic row directly, if this layout has them, and leaves the rest to
// the gate, whose callback is refresh(). The recording is not touched, so a score shown for the
// previous word goes only with reset().
void ReadAllView::setBean(const WordDetailBean &bean)
{
    m_bean = bean;
    if (m_word)
        m_word->setWord(bean.wordName.value_or(QString()));
    if (m_phonetic)
        m_phonetic->setWordId(bean.autoId.value_or(0));
    m_gate->request();
}

// Chooses the service by the name: one with a space, such as "look up", is scored as a sentence
// and gives type 1, while "look" is scored as a word against its phonetic and gives type 2. Only
// type 2 can yield phoneme columns. A failure reported by the service becomes
// ReadResult::failed(), whereas missing texts fail the future itself.
core::Future<ReadResult> ReadAllView::score(const QString &file)
{
    const QString name = m_bean.wordName.value_or(QString());
    if (name.contains(QLatin1Char(' '))) {
        return WordScorer::instance().scoreSentence(file, name, QString()).then(this, [](const VoiceDto &dto) {
            return dto.isFailure() ? ReadResult::failed() : ReadResult{1, dto, std::nullopt};
        });
    }
    // Only the single-word path needs the phonetic, so a phrase without one has already been sent
    // off above. An empty name holds no space and ends here.
    if (name.isEmpty() || !m_bean.wordSymbolEn)
        return core::Future<ReadResult>::failed(core::Failure::of(QStringLiteral("word without name or phonetic")));
    return WordScorer::instance().scoreWord(file, name, *m_bean.wordSymbolEn).then(this, [](const VoiceWordDto &dto) {
        return dto.failed ? ReadResult::failed() : ReadResult{2, std::nullopt, dto};
    });
}

// Plays the feedback sound for the band of the overall score. Drawing is left to refresh(), which
// follows the recording's changed signal. A failed scoring stays silent, as does a score for which
// bandSound() has no sound.
void ReadAllView::onScored()
{
    const ReadResult &result = m_recording->result();
    if (!result.hasScore())
        return;
    const int overall = read_score::overallScore(result).value_or(0);
    if (const auto sound = read_score::bandSound(overall))
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, *sound);
}

void ReadAllView::reset()
{
    m_recording->reset();
    m_buttons->rewindModelVoice();
    // The index refers to a column of the old word; kept, it would highlight an unrelated column
    // of the next one.
    m_selectedPhoneme = -1;
    m_gate->request();
}

// Turns a word result into columns, one for each phonics entry of the first scored word. A
// sentence result, a failed one or one with a missing level gives an empty list, which refresh()
// takes as having no columns to show.
QList<PhonemeColumn> ReadAllView::phonemeColumnsOf(const ReadResult &result)
{
    QList<PhonemeColumn> columns;
    if (!result.type || *result.type != 2 || !result.wordData || !result.wordData->result
        || !result.wordData->result->words || result.wordData->result->words->empty())
        return columns;
    const auto &first = result.wordData->result->words->front();
    for (const auto &phonics : first.phonics.value_or(std::vector<media::voice_word_dto::Phonics>{})) {
        // Cut, not rounded: 87.9 shows as 87. An entry without a score counts as 0. Phonemes are
        // joined without a separator, so "k" and "s" give the key "ks".
        const int score = phonics.overall ? int(std::trunc(phonics.overall->toDouble())) : 0;
        columns.append({phonics.spell.value_or(QString()), phonics.phoneme.join(QString()), score});
    }
    return columns;
}

ScorePill *ReadAllView::scorePill() const
{
    return m_pill;
}

// isHidden() reports the widget's own flag, not whether its window is on screen, so the answer
// follows refresh() even before the view is shown.
bool ReadAllView::isScoreShown() const
{
    return !m_pillHolder->isHidden();
}

bool ReadAllView::isRecordingAnimationShown() const
{
    return !m_recordingGif->isHidden();
}

bool ReadAllView::isPictureShown() const
{
    return m_picture && !m_picture->isHidden();
}

// Redraws everything from the recording's current result and may be called at any time. The score
// area is replaced as a whole on each call, so no pointer to a column or to the picture may be
// kept across it.
void ReadAllView::refresh()
{
    const ReadResult &result = m_recording->result();
    const std::optional<int> overall = read_score::overallScore(result);
    const bool showPill = result.hasScore() && overall.has_value();
    // Exactly one of the two holders is visible, and both need the same condition. A result
    // without an overall value counts as no score here.
    m_pillHolder->setVisible(showPill);
    m_emptyPill->setVisible(!showPill);
    if (overall)
        m_pill->setScore(*overall);

    // A tap on a column reaches this point through tapPhoneme(), with the column's own event still
    // being handled. Deleting the old area directly would destroy the widget under that event,
    // hence deleteLater().
    if (m_scores) {
        m_scores->hide();
        m_scores->deleteLater();
    }
    m_scores = nullptr;
    m_picture = nullptr;
    // These are plain pointers to children of the area just given up, so they must go together
    // with it.
    m_columns.clear();
    const QList<PhonemeColumn> columns = phonemeColumnsOf(result);
    if (!columns.isEmpty()) {
        // Columns come first. Without them, landscape shows the word's picture as long as nothing
        // is scored. A scored phrase has a score but no columns, so it gets the empty widget
        // below.
        m_scores = buildPhonemeScores();
    } else if (m_landscape && !result.hasScore() && LearnUtil::isWebUrl(m_bean.wordsImage)) {
        core::CustomNetworkImage::Options options;
        options.width = 354;
        options.height = 230;
        options.fit = core::BoxFit::cover;
        options.fadeInMs = 500;
        m_picture = new core::CustomNetworkImage(*m_bean.wordsImage, options);
        m_picture->setMaximumSize(px(SizeExtension::w(354)), px(SizeExtension::h(230)));
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_picture, 0, Qt::AlignCenter);
        m_scores = holder;
    } else {
        // In portrait the empty widget has the same height as the column area, so the pill and
        // buttons beneath do not jump when scores arrive.
        m_scores = new QWidget;
        if (!m_landscape)
            m_scores->setFixedHeight(px(SizeExtension::dh(140, 161)));
    }
    m_scoresHolder->addWidget(m_scores);

    m_recordingGif->setVisible(m_recording->isRecording());
    if (m_recording->isRecording()) {
        placeRecordingAnimation();
        m_recordingGif->startLooping();
        m_recordingGif->raise();
    } else {
        m_recordingGif->resetToFirstFrame();
    }
}

// Builds the row in the order of phonemeColumnsOf(), so a position in m_columns is also the index
// that tapPhoneme() expects. refresh() calls it only for a non-empty list. The stretches at both
// ends centre a short row; a long one scrolls sideways.
QWidget *ReadAllView::buildPhonemeScores()
{
    const QList<PhonemeColumn> columns = phonemeColumnsOf(m_recording->result());
    auto *scroll = new SideScrollArea;
    scroll->setContentsMargins(0, px(SizeExtension::dh(20, 15)), 0, 0);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, px(SizeExtension::dh(20, 15)), 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    for (int i = 0; i < columns.size(); ++i) {
        const PhonemeColumn &entry = columns[i];
        const QString keyText = QLatin1Char('/') + entry.key + QLatin1Char('/');
        // One width is worked out from both texts and given to both boxes, which keeps the spelled
        // part and its phonemes aligned in the column.
        const double width = core::TextUtils::calcWordsDetailReadMaxWidth(entry.spell, keyText) + SizeExtension::dw(5, 14);
        const bool selected = i == m_selectedPhoneme;
        const BoxLook look = selected ? LearnUtil::showDecoration() : LearnUtil::defaultBoxDecoration();
        auto *column = new QWidget;
        auto *stack = new QVBoxLayout(column);
        const int side = px(SizeExtension::dw(3, 4));
        stack->setContentsMargins(side, 0, side, 0);
        stack->setSpacing(0);
        auto *spell = new LookBox(makeLabel(entry.spell, style::englishFont(SizeExtension::dr(20, 20), QFont::Bold),
                                            i % 2 == 0 ? kEvenSpell : kOddSpell));
        spell->setFixedSize(px(width), px(SizeExtension::dh(32, 33)));
        spell->setLook(look);
        stack->addWidget(spell);
        stack->addSpacing(px(SizeExtension::dh(10, 10)));
        auto *key = new LookBox(makeLabel(keyText, style::englishFont(SizeExtension::dr(20, 16)),
                                          selected ? kEvenSpell : kKeyGrey));
        key->setFixedSize(px(width), px(SizeExtension::dh(32, 33)));
        key->setLook(look);
        stack->addWidget(key);
        stack->addSpacing(px(SizeExtension::dh(8, 4)));
        const QColor colour = read_score::scoreColor(entry.score);
        auto *score = makeLabel(QStringLiteral("<span style=\"font-size:%1px; font-weight:500\">%2</span>"
                                               "<span style=\"font-size:%3px\">分</span>")
                                    .arg(px(SizeExtension::dr(20, 16)))
                                    .arg(entry.score)
                                    .arg(px(SizeExtension::dr(12, 10))),
                                style::englishFont(SizeExtension::dr(20, 16)), colour);
        score->setTextFormat(Qt::RichText);
        stack->addWidget(score);
        // The index is captured by value; the column may be replaced before the next tap, but the
        // same result always gives the same order.
        onTap(column, [this, i]() { tapPhoneme(i); });
        m_columns << column;
        layout->addWidget(column, 0, Qt::AlignTop);
    }
    layout->addStretch();
    scroll->setWidget(row);
    row->setAutoFillBackground(false); // the scroll area turns it on
    if (!m_landscape)
        scroll->setFixedHeight(px(SizeExtension::dh(140, 161)));
    return scroll;
}

// Plays a column's phoneme and selects it. The columns are worked out anew, so an index left from
// an earlier result is checked against the current one. A key missing from the file map ends the
// tap without a selection; a known key without an asset is selected silently.
void ReadAllView::tapPhoneme(int index)
{
    const QList<PhonemeColumn> columns = phonemeColumnsOf(m_recording->result());
    if (index < 0 || index >= columns.size())
        return;
    const auto number = LearnUtil::ipaToFileNameMap().constFind(columns[index].key);
    if (number == LearnUtil::ipaToFileNameMap().cend())
        return;
    if (const auto asset = LearnUtil::phonemeAsset(*number))
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, *asset);
    m_selectedPhoneme = index;
    // The highlight is chosen while the columns are built, so a new selection shows only after a
    // rebuild.
    refresh();
}

void ReadAllView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRecordingAnimation();
}

// Centres the animation in the area by hand: in an area 300 wide, an animation 108 wide starts at
// (300 - 108) / 2 = 96. It has to run again whenever the area or the animation changes size.
void ReadAllView::placeRecordingAnimation()
{
    const QSize size = m_recordingGif->size();
    m_recordingGif->move((m_recordingArea->width() - size.width()) / 2, (m_recordingArea->height() - size.height()) / 2);
}

// ---- ReadView

ReadView::ReadView(qint64 firstWordsBasicId, QWidget *parent)
    : QWidget(parent), m_gate(new SightGate(this, [this]() { refresh(); })), m_firstWordsBasicId(firstWordsBasicId)
{
    // build() adds its body to this layout and reads m_landscape, so both must be set before the
    // first call.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_landscape = SizeExtension::isLandscapeWindow();
    build();
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { m_gate->request(); });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        const bool landscape = SizeExtension::isLandscapeWindow();
        if (landscape != m_landscape) {
            // Arranged anew for the other layout around the same read view: a take running
            // goes on, a score stays.
            m_landscape = landscape;
            build();
        }
    });
}

ReadAllView *ReadView::allView() const
{
    return m_all;
}

WordLine *ReadAllView::wordLine() const
{
    return m_word;
}

WordLine *ReadView::wordLine() const
{
    // Portrait has the line above the view; landscape has it in the view's left card.
    return m_word ? m_word.data() : m_all ? m_all->wordLine() : nullptr;
}

PhoneticView *ReadView::phoneticView() const
{
    return m_phonetic;
}

// Makes a new body for the current layout and moves the one ReadAllView into it. The view is
// created on the first call only; later calls turn it, which is what keeps a running take alive.
void ReadView::build()
{
    QPointer<QWidget> old = m_body;
    if (old)
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, old, nullptr);
    const WordDetailBean bean = currentWordBean().value_or(WordDetailBean{});
    // The turn must come before phoneticView() is read below, because arrange() makes a new
    // phonetic row for landscape.
    if (m_all)
        m_all->setLandscape(m_landscape);
    else
        m_all = new ReadAllView(bean, m_landscape);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);
    if (m_landscape) {
        m_word = nullptr;
        m_phonetic = m_all->phoneticView();
        column->addWidget(m_all, 1);
        addScaledSpacing(column, body, []() { return SizeExtension::h(12); });
        core::followScreen(body, [column]() {
            column->setContentsMargins(px(SizeExtension::w(24)), px(SizeExtension::h(12)), px(SizeExtension::w(24)), 0);
        });
    } else {
        m_word = new WordLine(SizeExtension::dr(52, 38), SizeExtension::dh(60, 50));
        column->addWidget(m_word);
        addScaledSpacing(column, body, []() { return SizeExtension::dh(10, 15); });
        // The word line is captured as a QPointer, which turns null when the widget is deleted;
        // hence the check before its sizes are set.
        core::followScreen(body, [column, word = m_word]() {
            column->setContentsMargins(px(SizeExtension::w(12)), px(SizeExtension::h(8)), px(SizeExtension::w(12)), 0);
            if (word)
                word->setSizes(SizeExtension::dr(52, 38), SizeExtension::dh(60, 50));
        });
        m_phonetic = new PhoneticView(m_firstWordsBasicId, StepType::read);
        column->addWidget(m_phonetic, 0, Qt::AlignHCenter);
        column->addWidget(m_all);
        column->addStretch();
        column->addWidget(new StudyBottomView);
    }
    m_body = body;
    layout()->addWidget(body);
    // m_all has moved into the new body by now, so deleting the old one does not take it along.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // A new portrait word line starts without text and gets it here.
    refresh();
}

// Passes the current word on to the parts. With no current word an empty bean is used, which
// clears the text instead of leaving the last word standing.
void ReadView::refresh()
{
    const WordDetailBean bean = currentWordBean().value_or(WordDetailBean{});
    if (m_word)
        m_word->setWord(bean.wordName.value_or(QString()));
    if (m_all)
        m_all->setBean(bean);
}

} // namespace wordstudy
