/*
 * Builds the card of one sentence for the typing, choose-words and pen-and-paper exercises.
 * WordCellBase supplies the frame, the header parts, the confetti layer and rebuild(), which
 * replaces the whole content with what the subclass's buildChild() makes from the helper's present
 * state. Input travels from the answer boxes and tiles to the helper; results come back through
 * observables of the helper and the word entities, which restyle a box or rebuild the card. State
 * that must outlast a rebuild, such as typed text, therefore lives in the entities and not in the
 * widgets.
 */
#include "ExerciseCells.h"

#include "ConfettiWidget.h"
#include "KeyboardQuickKeyTips.h"
#include "VoicePlayerControlWidget.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/WrappedLabel.h"
#include "page/read/book/exercise_page/helpers/SelectedWordsToSpaceHelper.h"
#include "page/read/book/exercise_page/helpers/TypingWordsHelper.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/FlowLayout.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"
#include "widget/WidgetColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

const QColor kBlue(0x1B, 0x88, 0xEE);
const QColor kTrack(0xEB, 0xEB, 0xEB);
const QColor kCover(0xEC, 0xEC, 0xEC);
// Where a card's given colour pair cannot be read (contrast under 2.5), the nearest shade of
// the same hue that can: the count's #333333 on the dark cards, the translation toggle's slate
// on the dark cards, a marked tile's blue on its red, the light prompt's #CCCCCC on white.
const QColor kTotalOnDark(0x5B, 0x5B, 0x5B);
const QColor kToggleOnDark(0x5B, 0x68, 0x79);
const QColor kMarkedTileText(0x0B, 0x51, 0x93);
const QColor kPromptOnLight(0xA3, 0xA3, 0xA3);

// Passing the same colour as text and background hides the text but keeps its size, which is how
// the cards show a covered sentence as a bar.
QLabel *text(const QString &value, double size, const QColor &colour, int weight = QFont::Normal, bool english = false,
             const std::optional<QColor> &background = std::nullopt, bool wrap = false)
{
    // A wrapped text runs the width of its column before it wraps, and hugs a short text.
    auto *label = wrap ? new core::WrappedLabel(value) : new QLabel(value);
    label->setFont(core::widgetFont(SizeExtension::r(size), weight, english));
    // Colours go through the palette: a card holds a label per word, and a style sheet on each
    // would cost every label a style-sheet polish when the card is built.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    if (background) {
        palette.setColor(QPalette::Window, *background);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// A progress bar the learner cannot move: value of maximum, thumb radius 6.
class ProgressTrack : public QWidget {
public:
    // The maximum is kept at 1 or more, so an empty chapter still gives a drawable track.
    ProgressTrack(int value, int maximum) : m_value(value), m_maximum(std::max(1, maximum))
    {
        setFixedHeight(int(SizeExtension::r(16)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double thumb = 6;
        const double y = height() / 2.0;
        // The track is inset by the thumb's radius at both ends, so the circle is not cut off at
        // the first or last sentence.
        const double left = thumb;
        const double right = width() - thumb;
        // Sentence 1 sits at the left end and the last one at the right: 3 of 5 gives (3 - 1) / (5
        // - 1) = 0.5. A single sentence would divide by zero and is shown as complete instead; the
        // clamp below catches values outside the range.
        const double fraction = m_maximum <= 1 ? 1.0 : double(m_value - 1) / (m_maximum - 1);
        const double x = left + (right - left) * std::clamp(fraction, 0.0, 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(kTrack);
        p.drawRoundedRect(QRectF(left, y - 1.5, right - left, 3), 1.5, 1.5);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(left, y - 1.5, x - left, 3), 1.5, 1.5);
        p.drawEllipse(QPointF(x, y), thumb, thumb);
    }

private:
    int m_value;
    int m_maximum;
};

QScrollArea *scrolling(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Over the card's own colour: neither the viewport nor the content paints a background.
    // (No style sheet for that: it would put every widget of the card under the style-sheet
    // style, and each one built would pay for a style-sheet polish.)
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), because QScrollArea switches auto-fill on for the widget it
    // is given.
    content->setAutoFillBackground(false);
    scroll->setProperty("layoutScrolls", true);
    return scroll;
}

// A rounded card of the given colour holding `content`.
class RoundedCard : public QWidget {
public:
    RoundedCard(const QColor &colour, QWidget *content) : m_colour(colour)
    {
        auto *layout = new QVBoxLayout(this);
        const int pad = int(SizeExtension::r(16));
        layout->setContentsMargins(pad, pad, pad, pad);
        // The layout makes the content a child of the card, so deleting the card deletes
        // everything in it.
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        core::fillRoundedCard(p, rect(), m_colour, SizeExtension::r(20));
    }

private:
    QColor m_colour;
};

// Runs `fn` once on the next turn of the event loop however often it is asked.
void coalesce(QObject *owner, bool &pending, std::function<void()> fn)
{
    if (pending)
        return;
    // The flag is held by reference until the timer fires, so it must live as long as the owner's
    // pending call; callers keep it in shared storage. With `owner` as context the call is dropped
    // if the owner is destroyed first.
    pending = true;
    QTimer::singleShot(0, owner, [&pending, fn]() {
        // Cleared before the work runs, so that a change made during `fn` can queue another run
        // instead of being lost.
        pending = false;
        fn();
    });
}

} // namespace

// No content is built here: buildChild() is virtual and a call from this constructor would not
// reach the subclass. Each subclass calls rebuild() from its own constructor once its members are
// set.
WordCellBase::WordCellBase(BaseWordHelper *helper, int index, int count, QWidget *parent)
    : QWidget(parent), m_helper(helper), m_index(index), m_count(count)
{
    m_frame = new QVBoxLayout(this);
    core::followScreen(this, [this]() {
        m_frame->setContentsMargins(int(SizeExtension::r(12)), int(SizeExtension::r(8)), int(SizeExtension::r(12)),
                                    int(SizeExtension::r(8)));
    });
    // The confetti is a plain child outside the layout, so it can lie over the content;
    // resizeEvent() has to size it by hand.
    m_confetti = new ConfettiWidget(this);
    if (helper)
        connect(helper, &BaseWordHelper::confetti, this, [this]() {
            // Every card built for the helper hears the signal, but just the one of the current
            // sentence may celebrate.
            if (m_helper && m_helper->currentIndex() == m_index)
                m_confetti->play();
        });
}

// Gives null when the helper is gone or the index is outside the chapter, and buildChild() then
// makes a card without words. The pointer leads into the helper's list, so it is fetched for each
// use and not stored.
const SentenceEntity *WordCellBase::sentence() const
{
    if (!m_helper || m_index < 0 || m_index >= m_helper->sentenceCount())
        return nullptr;
    return &m_helper->sentenceList()[m_index];
}

void WordCellBase::rebuild()
{
    // A rebuild can be started by a control inside the old content, for instance the cover toggle,
    // whose click changes showStatus. Deleting at once would destroy that button during its own
    // signal, hence deleteLater().
    if (m_content)
        m_content->deleteLater();
    m_content = buildChild();
    m_frame->addWidget(m_content);
    // The new content is the youngest child and would otherwise be stacked above the confetti.
    m_confetti->raise();
}

void WordCellBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_confetti->setGeometry(rect());
    m_confetti->raise();
}

// Focus is dropped only when it sits inside this card; a focused widget elsewhere keeps it.
void WordCellBase::mousePressEvent(QMouseEvent *event)
{
    // A tap no control took: the keyboard focus goes.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

QWidget *WordCellBase::header(const QColor &numberColour, const QColor &totalColour, QWidget *toggle)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The index counts from 0 and the display from 1: index 2 in a chapter of 12 reads "3/12". The
    // two labels differ in size, so they are aligned on their baseline.
    auto *number = text(QString::number(m_index + 1), 24, numberColour, QFont::DemiBold, true);
    number->setObjectName(QStringLiteral("sentenceNumber"));
    layout->addWidget(number, 0, Qt::AlignBaseline);
    auto *total = text(QStringLiteral("/") + QString::number(m_count), 16, totalColour, QFont::DemiBold, true);
    total->setObjectName(QStringLiteral("sentenceCount"));
    layout->addWidget(total, 0, Qt::AlignBaseline);
    layout->addStretch();
    if (toggle)
        layout->addWidget(toggle);
    return row;
}

QWidget *WordCellBase::progressBar() { return new ProgressTrack(m_index + 1, m_count); }

// Makes the button that switches a helper's text between shown and covered. The icon is chosen
// once from the present status; after a click it changes because the card watches the same
// observable and builds a new button.
QWidget *WordCellBase::textCover(core::Observable<EnglishShowStatus> &status)
{
    const bool shown = status() == EnglishShowStatus::show;
    const double s = SizeExtension::r(30);
    auto *button = new core::AssetIconButton(
        shown ? QStringLiteral("assets/svg/book/coverUp.svg") : QStringLiteral("assets/svg/book/coverCn.svg"),
        QSizeF(s, s));
    button->setObjectName(QStringLiteral("textCover"));
    if (m_helper && m_helper->darkMode())
        button->setTint(kToggleOnDark);
    button->setFixedHeight(int(SizeExtension::r(60)));
    // The observable is captured by reference, so it must outlive the button; the callers pass the
    // helper's own showStatus. The button as context ends the connection with it.
    connect(button, &core::AssetIconButton::clicked, button, [&status]() {
        status = status() == EnglishShowStatus::show ? EnglishShowStatus::hideCn : EnglishShowStatus::show;
    });
    return button;
}

// ---- typing ----------------------------------------------------------------------------------

AnswerBox::AnswerBox(TypingWordsHelper *helper, WordsOnlineDictationEntity *entity, bool autofocus, double cursorHeight,
                     QWidget *parent)
    : QWidget(parent), m_helper(helper), m_entity(entity)
{
    setObjectName(QStringLiteral("answerBox"));
    const QFont font = core::widgetFont(SizeExtension::r(20), QFont::Bold, true);
    // The box is sized by its answer, not by what is typed, so the sentence does not reflow during
    // typing.
    const int width = QFontMetrics(font).horizontalAdvance(entity->answer()) + int(SizeExtension::w(10));
    interaction::CustomKeyboardTextField::Options options;
    // The text controller and both focus holders belong to the entity. When the card is rebuilt,
    // say for the dark look, the new box takes them over and the typed text is still there.
    options.controller = entity->textEditingController();
    options.style = font;
    options.cursorHeight = cursorHeight;
    // A box rebuilt for a word that is already right starts out locked.
    options.enabled = entity->status() != WordsOnlineDictationStatus::right;
    options.autofocus = autofocus;
    options.focusNode = entity->focusNode();
    options.systemFocusNode = entity->systemFocusNode();
    options.usingSystemKeyboard = helper->useSystemKeyboard();
    options.keyboardController = &helper->keyboardController;
    // The callbacks below are stored in the field and the toolbar and may run after a chapter was
    // cleaned up, so they hold guarded pointers and test them on each call.
    QPointer<TypingWordsHelper> engine = helper;
    QPointer<WordsOnlineDictationEntity> word = entity;
    options.onChanged = [engine, word](const QString &) {
        // Judged only once it matches: no colour while typing.
        if (!engine || !word || !word->isEqualWords())
            return;
        if (word->judgeInputWords())
            engine->toNextSpace(&word->word);
    };
    // Unlike typing, Enter also judges a text that does not match. For the answer "apple", typing
    // "appl" changes nothing, Enter then marks it wrong, and adding the "e" turns it right through
    // onChanged. Merely losing the focus judges nothing.
    options.onDone = [engine, word](bool lostFocus) {
        if (lostFocus || !engine || !word)
            return;
        if (word->judgeInputWords())
            engine->toNextSpace(&word->word);
    };
    options.toolbarBuilder = [engine, word](QWidget *, bool, std::function<void()>, std::function<void()> afterAction)
        -> QWidget * {
        if (!engine)
            return nullptr;
        // Speed, look and first or last position are copied when the toolbar is built. The
        // buttons, in contrast, call the engine and so act on its state at the time of the tap.
        PlayerControlOptions bar;
        bar.player = engine->player();
        bar.playSpeed = engine->playSpeed();
        bar.isDarkMode = engine->darkMode();
        bar.isFirstSentence = engine->isFirstSentence();
        bar.isLastSentence = engine->isLastSentence();
        bar.onPrevious = [engine, afterAction]() {
            if (engine)
                engine->toPreSentence();
            if (afterAction)
                afterAction();
        };
        bar.onNext = [engine, afterAction]() {
            if (engine)
                engine->toNextSentence();
            if (afterAction)
                afterAction();
        };
        // Play or pause does not run afterAction, unlike the moves, the seek and the change of
        // speed.
        bar.onPlayPause = [engine]() {
            if (engine)
                engine->pagePlayOrPause();
        };
        bar.onSeekBack = [engine, afterAction](int seconds) {
            if (engine)
                engine->seekBack(seconds);
            if (afterAction)
                afterAction();
        };
        bar.onSpeedChanged = [engine, afterAction](PlaySpeed speed) {
            if (engine)
                engine->setPlaySpeed(speed);
            if (afterAction)
                afterAction();
        };
        // Only the flag is set here; the box watches it and restyle() brings up the hint.
        bar.onShowTip = [word]() {
            if (word)
                word->showTips = true;
        };
        return new ToolbarPlayerControlWidget(bar);
    };
    auto *field = new interaction::CustomKeyboardTextField(options);
    field->setFixedWidth(width);
    // restyle() casts this member back to CustomKeyboardTextField, so nothing else may be stored
    // in it.
    m_field = field;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, int(SizeExtension::h(4)));
    layout->addWidget(field);
    restyle();
    // These four sources are what restyle() depends on besides the dark look, whose change
    // rebuilds the whole card. They replace a rebuild, which would swap the field under the
    // learner's hands at each key.
    entity->status.watch(this, [this] { restyle(); });
    entity->showTips.watch(this, [this] { restyle(); });
    connect(entity->textEditingController(), &interaction::TextEditingController::changed, this, [this] { restyle(); });
    connect(entity->systemFocusNode(), &interaction::FocusNode::changed, this, [this] { restyle(); });
}

// isHidden() tells whether the hint itself was hidden, so the answer is also right while the card
// or its window is not on screen; isVisible() would be false there.
bool AnswerBox::hintShown() const { return m_hint && !m_hint->isHidden(); }

// Brings the whole look of the box in line with its entity: text colour, underline, lock and hint.
// It works from the present state alone, so it can be called at any time and in any order.
void AnswerBox::restyle()
{
    if (!m_entity)
        return;
    auto *field = static_cast<interaction::CustomKeyboardTextField *>(m_field);
    const auto status = m_entity->status();
    const bool dark = m_helper && m_helper->darkMode();
    const QColor colour = WordsOnlineDictationStatusExtension::color(status, dark);
    const bool focused = m_entity->systemFocusNode()->hasFocus();
    // A right word loses its underline and reads like part of the sentence; any other box has a
    // blue line with the system focus and a grey one without.
    const QString underline = status == WordsOnlineDictationStatus::right
                                  ? QStringLiteral("none")
                                  : QStringLiteral("2px solid %1").arg(focused ? kBlue.name() : QStringLiteral("#9E9E9E"));
    field->input()->setStyleSheet(QStringLiteral("QLineEdit{color:%1;background:transparent;border:none;"
                                                 "border-bottom:%2;}")
                                      .arg(colour.name(), underline));
    // Locking follows the status in both directions: a box whose judgement is taken back becomes
    // editable again.
    field->input()->setEnabled(status != WordsOnlineDictationStatus::right);
    field->setProperty("status", int(status));
    // Typing the first letter hides the hint but leaves showTips on, so emptying the box brings
    // the hint back.
    const bool showHint = m_entity->showTips() && m_entity->typedText().isEmpty();
    if (showHint && !m_hint) {
        QPointer<WordsOnlineDictationEntity> word = m_entity;
        // When the hint reports that it is finished, showTips goes off, and the watcher leads back
        // into restyle(), which lets go of the widget.
        m_hint = new WordTipsWidget(m_entity->answer(), [word]() {
            if (word)
                word->showTips = false;
        }, this);
        // The hint lies exactly over the field, so clicks must pass through it or the learner
        // could not enter the box.
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->setProperty("layoutOverlay", true);
    }
    if (m_hint) {
        m_hint->setGeometry(field->geometry());
        m_hint->setVisible(showHint);
        // The widget is released only when tips are switched off; while typing merely covers the
        // hint it is kept hidden for reuse. deleteLater() matters because this can run inside the
        // hint's own callback.
        if (!showHint && !m_entity->showTips()) {
            m_hint->deleteLater();
            m_hint = nullptr;
        }
    }
}

TypingCellWidget::TypingCellWidget(TypingWordsHelper *helper, int index, int count, bool marked, QWidget *parent)
    : WordCellBase(helper, index, count, parent), m_marked(marked)
{
    // Called after m_marked is set, since buildChild() uses it for the order, colours and sizes of
    // the card. Both watched values change the whole card and so lead to a full rebuild.
    rebuild();
    helper->darkMode.watch(this, [this] { rebuild(); });
    helper->showStatus.watch(this, [this] { rebuild(); });
}

QList<AnswerBox *> TypingCellWidget::boxes() const
{
    // Searching just the present content leaves out boxes of an old one still waiting for its
    // deletion.
    return m_content ? m_content->findChildren<AnswerBox *>() : QList<AnswerBox *>();
}

// Lays out header, progress, Chinese text and sentence from top to bottom. With m_marked the
// Chinese stands above the sentence and words that are not blanks are bold; without it the Chinese
// comes below and the quick-key tips are added under the scrolling part.
QWidget *TypingCellWidget::buildChild()
{
    auto *helper = static_cast<TypingWordsHelper *>(m_helper.data());
    const bool dark = helper->darkMode();
    const SentenceEntity *entity = sentence();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SizeExtension::h(10)));
    // The dictation card's count turns white in the dark look; the input card's stays #333333,
    // in its readable shade on the dark card.
    const QColor total = !dark ? QColor(0x33, 0x33, 0x33) : m_marked ? kTotalOnDark : QColor(Qt::white);
    layout->addWidget(header(kBlue, total, textCover(helper->showStatus)));
    layout->addWidget(progressBar());

    // A covered Chinese sentence keeps its label, drawn in one colour for text and background, so
    // the card's layout is the same when the cover is lifted.
    const bool hidden = helper->showStatus() == EnglishShowStatus::hideCn;
    auto chinese = [&]() {
        auto *cn = text(entity ? entity->sentenceCn : QString(), m_marked ? 16 : 14,
                        hidden ? (m_marked && dark ? QColor(Qt::white) : kCover)
                               : (dark ? QColor(Qt::white) : QColor(0x99, 0x99, 0x99)),
                        QFont::Normal, false,
                        hidden ? std::optional<QColor>(m_marked && dark ? QColor(Qt::white) : kCover) : std::nullopt,
                        true);
        cn->setObjectName(QStringLiteral("sentenceCn"));
        // The Maximum policy stops the label at the width of its text, so a covered sentence is a
        // bar of its own length and not of the card's.
        cn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        return cn;
    };
    if (m_marked)
        layout->addWidget(chinese(), 0, Qt::AlignLeft);

    auto *sentenceBox = new QWidget;
    auto *flow = new core::FlowLayout(int(SizeExtension::w(4)), int(SizeExtension::h(m_marked ? 14 : 10)), sentenceBox);
    flow->setContentsMargins(0, 0, 0, 0);
    // Finds the first empty blank of this card's own sentence. The helper's
    // findNearestSpaceIndex() would search the current sentence, which may be a different one from
    // the card's.
    const int nearest = [&]() {
        if (!entity)
            return -1;
        for (int i = 0; i < entity->words.size(); ++i) {
            auto *word = static_cast<WordsOnlineDictationEntity *>(entity->words[i]);
            if (word->isSpace && word->typedText().isEmpty())
                return i;
        }
        return -1;
    }();
    if (entity) {
        for (int i = 0; i < entity->words.size(); ++i) {
            auto *word = static_cast<WordsOnlineDictationEntity *>(entity->words[i]);
            if (word->isSpace) {
                // Only one box of the current card may take the focus when built. If the first two
                // blanks are filled and the third is empty, the third gets it; cards of other
                // sentences pass false for all their boxes and leave the focus where it is.
                flow->addWidget(new AnswerBox(helper, word, i == nearest && helper->currentIndex() == m_index,
                                              m_marked ? 22 : 20));
            } else if (m_marked) {
                flow->addWidget(text(word->answer(), 20, dark ? QColor(Qt::white) : QColor(Qt::black), QFont::Bold, true));
            } else {
                flow->addWidget(text(word->answer(), 20, dark ? QColor(Qt::white) : QColor(0x99, 0x99, 0x99),
                                     QFont::Normal, true));
            }
        }
    }
    layout->addWidget(sentenceBox);
    if (!m_marked)
        layout->addWidget(chinese(), 0, Qt::AlignLeft);
    else
        layout->addSpacing(int(SizeExtension::h(200)));
    layout->addStretch();

    auto *card = new QWidget;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(scrolling(column), 1);
    // The tips stay outside the scroll area, so they remain in view however long the sentence is.
    if (!m_marked)
        cardLayout->addWidget(new KeyboardQuickKeyTips(helper));
    const QColor background = dark ? (m_marked ? QColor(0x1C, 0x1C, 0x1D) : QColor(0x2A, 0x2A, 0x2A)) : QColor(Qt::white);
    return new RoundedCard(background, card);
}

// ---- choose words ----------------------------------------------------------------------------

namespace {

// An inline blank: the chosen word (or room for the answer) over its bottom border.
class BlankBox : public QWidget {
public:
    BlankBox(SelectSpaceWordsEntity *entity, bool dark) : m_entity(entity), m_dark(dark)
    {
        setObjectName(QStringLiteral("blank"));
        m_font = core::widgetFont(SizeExtension::r(20), QFont::Bold, true);
        // The text and size are fixed at construction, so a newly chosen word shows only after the
        // card is rebuilt; the colours and the underline are read at each paint.
        const QString shown = entity->selectedWords() ? entity->selectedWords()->words.value_or(QString()) : QString();
        // An untouched blank is measured by its hidden answer, so it has room for the right word.
        // Once a word was chosen, right or wrong, the box fits that word.
        const QString measured = entity->selectedWords() ? shown : entity->answer();
        m_text = shown;
        const bool right = entity->spaceResult() == SpaceResult::right;
        // A right word gives up its side margins and moves closer to its neighbours. If w()
        // returned its argument, a 40-pixel word would take 40 + 12 + 6 + 5 = 63 pixels while open
        // and 57 once right.
        const int margin = right ? 0 : int(SizeExtension::w(3));
        setFixedSize(QFontMetrics(m_font).horizontalAdvance(measured) + int(SizeExtension::w(12)) + 2 * margin +
                         int(SizeExtension::w(5)),
                     QFontMetrics(m_font).height() + 6);
        m_margin = margin;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The painted box leaves out the margins and the 5-unit gap at its right end, so the
        // underline does not run up to the next word.
        const QRectF box = QRectF(rect()).adjusted(m_margin, 0, -m_margin - SizeExtension::w(5), 0);
        p.setFont(m_font);
        p.setPen(SpaceResultExtension::getColor(m_entity->spaceResult(), m_entity->wrongCount(), m_dark));
        p.drawText(box, Qt::AlignCenter, m_text);
        // The underline marks a blank that is still to be answered: two pixels for the active one,
        // one for the others, none once it is right.
        if (m_entity->spaceResult() != SpaceResult::right) {
            const bool selected = m_entity->spaceStatus() == SpaceStatus::select;
            const double w = selected ? 2 : 1;
            p.fillRect(QRectF(box.left(), box.bottom() - w, box.width(), w),
                       SpaceStateExtension::getBoardColor(m_entity->spaceStatus(), m_dark));
        }
    }

private:
    QPointer<SelectSpaceWordsEntity> m_entity;
    bool m_dark;
    QFont m_font;
    QString m_text;
    int m_margin = 0;
};

// A word of the pool: the word on a rounded box with a one-pixel border. The box is painted
// rather than styled, so a new pool costs no style-sheet polish per tile.
class TileButton : public QLabel {
public:
    TileButton(SelectSpaceWordsEntity *entity, bool dark, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("tile"));
        setText(entity->answer());
        setFont(core::widgetFont(SizeExtension::r(18), QFont::Normal, true));
        // The mark is read once here. Tapping changes shuffledStatus, which the card watches, and
        // the new look comes with the rebuilt tile.
        const bool selected = entity->shuffledStatus() == ShuffledWordsStatus::select;
        m_border = SelectedWordsStatusExtension::getBorderColor(entity->shuffledStatus(), dark);
        m_background = selected ? QColor(0xFF, 0x52, 0x52) : (dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(Qt::white));
        m_radius = int(SizeExtension::r(12));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, selected ? kMarkedTileText : (dark ? QColor(Qt::white) : QColor(Qt::black)));
        setPalette(palette);
        setForegroundRole(QPalette::WindowText);
        // The padding inside the border.
        const int across = kBorder + int(SizeExtension::w(12));
        const int down = kBorder + int(SizeExtension::h(6));
        // QLabel draws its text within the contents margins, so these create the padding and also
        // enter the size hint that the flow layout works with.
        setContentsMargins(across, down, across, down);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
    }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before QLabel opens its own in the call below,
            // since a widget may have just one active painter at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(m_border, kBorder));
            p.setBrush(m_background);
            // A stroke is centred on its path. Moving the path in by half the border, 0.5 for one
            // pixel, keeps the line wholly inside the tile.
            const double inset = kBorder / 2.0;
            p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius - inset, m_radius - inset);
        }
        QLabel::paintEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only over the tile, so the learner can slide off to call
        // it off.
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    static constexpr int kBorder = 1;
    std::function<void()> m_onTap;
    QColor m_border;
    QColor m_background;
    int m_radius = 0;
};

} // namespace

OnlineSelectWordCellWidget::OnlineSelectWordCellWidget(SelectedWordsToSpaceHelper *helper, int index, int count,
                                                       QWidget *parent)
    : WordCellBase(helper, index, count, parent)
{
    rebuild();
    // The lambda below is copied into many watchers; a shared flag makes them agree on one pending
    // rebuild.
    auto pending = std::make_shared<bool>(false);
    // One tap can change the marks of two tiles, the blank's result, the active blank and the
    // pool. All of that falls into one rebuild on the next turn of the event loop, after the
    // helper has finished, so no half-changed state is drawn.
    auto later = [this, pending]() { coalesce(this, *pending, [this]() { rebuild(); }); };
    helper->darkMode.watch(this, later);
    helper->showStatus.watch(this, later);
    // The card is made from the helper's state: a turned window lays it out anew at its sizes.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, later);
    // Only the current card shows the pool: a new pool concerns the card that shows it now and
    // the one that showed it, not every card built so far.
    connect(helper, &SelectedWordsToSpaceHelper::poolChanged, this, [this, later]() {
        if (m_builtAsCurrent || (m_helper && m_helper->currentIndex() == m_index))
            later();
    });
    // The watchers are set once, for the words the sentence has now. Tiles and blanks are the same
    // entities, so watching this sentence's words covers the tile marks as well.
    if (const SentenceEntity *entity = sentence()) {
        for (auto *word : entity->words) {
            auto *blank = static_cast<SelectSpaceWordsEntity *>(word);
            blank->spaceStatus.watch(this, later);
            blank->spaceResult.watch(this, later);
            blank->shuffledStatus.watch(this, later);
        }
    }
}

QList<QWidget *> OnlineSelectWordCellWidget::tiles() const
{
    QList<QWidget *> list;
    // Tiles are recognised by their object name, and only inside the present content, which keeps
    // tiles of a replaced content out of the list.
    if (m_content)
        for (auto *tile : m_content->findChildren<QLabel *>(QStringLiteral("tile")))
            list << tile;
    return list;
}

// Stacks the sentence with its blanks in a scrolling upper part and the word pool in a lower part
// that stays in view. The card reads the helper but changes nothing in it; changes start from the
// tiles' taps and the cover toggle.
QWidget *OnlineSelectWordCellWidget::buildChild()
{
    auto *helper = static_cast<SelectedWordsToSpaceHelper *>(m_helper.data());
    const bool dark = helper->darkMode();
    const SentenceEntity *entity = sentence();
    const QColor plain = dark ? QColor(Qt::white) : QColor(Qt::black);

    auto *upper = new QWidget;
    auto *layout = new QVBoxLayout(upper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SizeExtension::h(8)));
    layout->addWidget(header(kBlue, dark ? kTotalOnDark : QColor(0x33, 0x33, 0x33), textCover(helper->showStatus)));
    layout->addWidget(progressBar());
    auto *sentenceBox = new QWidget;
    auto *flow = new core::FlowLayout(int(SizeExtension::w(2)), int(SizeExtension::h(12)), sentenceBox);
    flow->setContentsMargins(0, 0, 0, 0);
    if (entity) {
        for (auto *word : entity->words) {
            auto *blank = static_cast<SelectSpaceWordsEntity *>(word);
            // A blank whose trimmed answer is one of the card's punctuation marks is written as
            // plain text, so there is no box to fill for a comma.
            if (blank->isSpace && !SelectedWordsToSpaceHelper::cardPunctuation().contains(blank->answer().trimmed()))
                flow->addWidget(new BlankBox(blank, dark));
            else
                flow->addWidget(text(blank->answer() + QStringLiteral("  "), 16, plain, QFont::DemiBold, true));
        }
    }
    layout->addWidget(sentenceBox);
    layout->addSpacing(int(SizeExtension::h(12)));
    const bool hidden = helper->showStatus() == EnglishShowStatus::hideCn;
    const QColor bar = dark ? QColor(0x33, 0x33, 0x33) : kCover;
    auto *cn = text(entity ? entity->sentenceCn : QString(), 14,
                    hidden ? bar : (dark ? QColor(Qt::white) : QColor(0x99, 0x99, 0x99)), QFont::Normal, false,
                    hidden ? std::optional<QColor>(bar) : std::nullopt, true);
    cn->setObjectName(QStringLiteral("sentenceCn"));
    cn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(cn, 0, Qt::AlignLeft);
    layout->addStretch();

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addStretch();
    const bool onThisCard = helper->currentIndex() == m_index;
    // Remembered for poolChanged(): after a page turn this card is no longer current but still
    // shows its old pool, and the flag makes it rebuild once more to drop it.
    m_builtAsCurrent = onThisCard;
    // Both branches yield a list by value, and the reference keeps that copy alive, so the loop
    // below does not depend on later changes of the helper's pool.
    const auto &pool = onThisCard ? helper->shuffledWords() : QList<SelectSpaceWordsEntity *>();
    // The prompt disappears together with the last tile, and cards of other sentences have an
    // empty pool and so never show it.
    if (!pool.isEmpty()) {
        auto *prompt = text(QStringLiteral("请选择下列单词进行填空"), 16,
                            dark ? QColor(255, 255, 255, 179) : kPromptOnLight);
        prompt->setObjectName(QStringLiteral("prompt"));
        lowerLayout->addWidget(prompt);
    }
    auto *tileBox = new QWidget;
    auto *tiles = new core::FlowLayout(int(SizeExtension::w(8)), int(SizeExtension::w(8)), tileBox);
    tiles->setContentsMargins(0, 0, 0, 0);
    QPointer<SelectedWordsToSpaceHelper> engine = helper;
    for (auto *tile : pool) {
        if (SelectedWordsToSpaceHelper::cardPunctuation().contains(tile->answer().trimmed()))
            continue;
        // The tile's entity belongs to the helper's sentences and may be gone when the tap
        // arrives, so it is held by a guarded pointer, like the engine.
        QPointer<SelectSpaceWordsEntity> target = tile;
        tiles->addWidget(new TileButton(tile, dark, [engine, target]() {
            if (engine && target)
                engine->tapTile(target);
        }));
    }
    lowerLayout->addWidget(tileBox);

    auto *content = new QWidget;
    auto *split = new QVBoxLayout(content);
    split->setContentsMargins(0, 0, 0, 0);
    // The factors share the height two to one between sentence and pool; a long sentence scrolls
    // instead of pushing the tiles down.
    split->addWidget(scrolling(upper), 2);
    split->addWidget(lower, 1);
    return new RoundedCard(dark ? QColor(0x1C, 0x1C, 0x1D) : QColor(Qt::white), content);
}

// ---- pen and paper ---------------------------------------------------------------------------

OfflineDictationCellWidget::OfflineDictationCellWidget(OfflineDictationHelper *helper,
                                                       model::catalogue_detail_data::SentenceDtoList item, int index,
                                                       int count, QWidget *parent)
    : WordCellBase(helper, index, count, parent), m_item(std::move(item))
{
    // The item is already stored at this point; buildChild() takes the picture's address from it,
    // while the texts come from the helper's sentence.
    rebuild();
    // Cover and picture changes rebuild at once. The dark look is not watched, because this card
    // uses fixed colours on white.
    helper->showStatus.watch(this, [this] { rebuild(); });
    helper->showImages().watch(this, [this] { rebuild(); });
    // Laid out anew at a turned window's sizes, once however often the scale changes meanwhile.
    auto pending = std::make_shared<bool>(false);
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            [this, pending]() { coalesce(this, *pending, [this]() { rebuild(); }); });
}

bool OfflineDictationCellWidget::pictureShown() const
{
    // Asks the built card and not the setting, so the answer is also false when pictures are
    // switched on but the item has none.
    return m_content && m_content->findChild<core::CustomNetworkImage *>() != nullptr;
}

QWidget *OfflineDictationCellWidget::buildChild()
{
    auto *helper = static_cast<OfflineDictationHelper *>(m_helper.data());
    const SentenceEntity *entity = sentence();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(header(core::widget_colors::kSkyBlueReadable, QColor(0x19, 0x1D, 0x31), textCover(helper->showStatus)));
    layout->addWidget(progressBar());
    // The first call returns the observable and the second reads its value. A missing and an empty
    // address are both treated as "no picture", which leaves no gap in the card.
    if (helper->showImages()() && m_item.imgUrl && !m_item.imgUrl->isEmpty()) {
        core::CustomNetworkImage::Options options;
        options.width = SizeExtension::w(321);
        options.height = SizeExtension::h(160);
        options.fit = core::BoxFit::fill;
        options.fadeInMs = 500;
        auto *picture = new core::CustomNetworkImage(*m_item.imgUrl, options);
        // The fixed size reserves the picture's room from the start, so the texts below do not
        // move when the image arrives.
        picture->setFixedSize(int(SizeExtension::w(321)), int(SizeExtension::h(160)));
        layout->addWidget(picture, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(8);
    // The English sentence always shows as a bar of its length.
    auto *en = text(entity ? entity->sentenceEn : QString(), 20, kCover, QFont::Bold, true, kCover, true);
    en->setObjectName(QStringLiteral("sentenceEn"));
    en->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(en, 0, Qt::AlignLeft);
    layout->addSpacing(10);
    // Only the Chinese follows the cover toggle here; the English bar above stays covered in
    // either state, as it is the text to be written down.
    const bool hidden = helper->showStatus() == EnglishShowStatus::hideCn;
    auto *cn = text(entity ? entity->sentenceCn : QString(), 20, hidden ? kCover : QColor(0x19, 0x1D, 0x31),
                    QFont::Normal, false, hidden ? std::optional<QColor>(kCover) : std::nullopt, true);
    cn->setObjectName(QStringLiteral("sentenceCn"));
    cn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(cn, 0, Qt::AlignLeft);
    layout->addStretch();
    // The whole column scrolls inside the card, since nothing here has to stay in view for input.
    return new RoundedCard(Qt::white, scrolling(column));
}

} // namespace reader
