/*
 * Shows the studied word in one of three forms: whole, as one box of phonics parts, or as one box
 * per syllable, and walks through the parts with sound. Taps and the learn controller's command
 * change the indices and ask for a page type; the type comes back through the top-word controller,
 * whose change rebuilds the row. The walk is driven by sound: each clip is played under a tag, and
 * when it ends the tag decides whether the next part follows, a tapped highlight goes out or
 * nothing happens. Indices have to be set before a rebuild, which only paints what they say.
 */
#include "page/word/word_detail/widget/learn/LearnTopWordView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordDetailLearnTopWordController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/bean/WordDetailUtils.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <utility>

namespace wordstudy {

using core::SizeExtension;
using model::word_detail_bean::LetterSplitDataList;
using model::word_detail_bean::PhonicsSplitDataList;

namespace {

const QString kSplitIcon = QStringLiteral("assets/svg/wordDetail/other/qie.svg");
const QString kBackIcon = QStringLiteral("assets/svg/wordDetail/other/learn_refresh.svg");
const QColor kSilentGrey(0x99, 0x99, 0x99);

struct Part {
    QString letters;
    QColor colour;
};

// A template because the phonics parts, the syllables and the parts inside a syllable are separate
// types with the same field names. A symbol of "empty" marks silent letters, and their grey wins
// over any colour the part brings.
template <typename P>
Part partOf(const P &part)
{
    const bool silent = part.letterSymbol.value_or(QString()) == QLatin1String("empty");
    return {part.wordsLetter.value_or(QString()),
            silent ? kSilentGrey : LearnUtil::colorOf(part.wordsTopShowColor, style::kTextDark)};
}

// Kind 1 takes the syllables that carry phonics parts, kind 3 the plain ones. Any other kind, or
// missing data, gives an empty list, so callers can count without asking first.
std::vector<LetterSplitDataList> syllablesOf(const WordDetailBean &bean, int kind)
{
    if (kind == 1 && bean.enSyllableSplitPhonicsData)
        return bean.enSyllableSplitPhonicsData->letterSplitDataList.value_or(std::vector<LetterSplitDataList>{});
    if (kind == 3 && bean.enSyllableSplitData)
        return bean.enSyllableSplitData->letterSplitDataList.value_or(std::vector<LetterSplitDataList>{});
    return {};
}

// The parts of the phonics box: the whole word's (kind 2) or the one syllable's (kind 1).
QList<Part> phonicsPartsOf(const WordDetailBean &bean, int kind)
{
    QList<Part> parts;
    if (kind == 2 && bean.phonicsSplitData) {
        for (const auto &part : bean.phonicsSplitData->letterSplitDataList.value_or(
                 std::vector<model::word_detail_bean::PhonicsLetterSplitDataList>{}))
            parts << partOf(part);
    } else if (kind == 1) {
        const auto syllables = syllablesOf(bean, 1);
        // With two or more syllables the word is shown as syllable boxes, so there are no parts to
        // give for a phonics box.
        if (syllables.size() == 1) {
            for (const auto &part : syllables.front().phonicsSplitDataList.value_or(std::vector<PhonicsSplitDataList>{}))
                parts << partOf(part);
        }
    }
    return parts;
}

} // namespace

// The phonics box: all parts side by side, each with its own opacity (the blinking one fades
// out while its phoneme is heard).
class PhonicsBox : public QWidget {
public:
    // The opacity lists take their length from m_parts, as the argument has been moved from by
    // then; this relies on m_parts being declared before them.
    PhonicsBox(QList<Part> parts, double fontSize, double height, QWidget *parent = nullptr)
        : QWidget(parent), m_parts(std::move(parts)), m_font(style::englishFont(fontSize, QFont::Bold)),
          m_opacity(m_parts.size(), 1.0), m_from(m_opacity), m_target(m_opacity)
    {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(LearnUtil::kBlinkDurationMs);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const double t = value.toDouble();
            // The animation runs a plain 0 to 1 and each part mixes its own way: from 1.0 to 0.0,
            // a quarter through, gives 0.75. All three lists are read by the same index, so they
            // need one entry per part.
            for (int i = 0; i < m_opacity.size(); ++i)
                m_opacity[i] = m_from[i] + (m_target[i] - m_from[i]) * t;
            update();
        });
        const QFontMetricsF metrics(m_font);
        double width = 0;
        for (const Part &part : m_parts)
            width += metrics.horizontalAdvance(part.letters);
        setFixedSize(px(width + SizeExtension::dw(40, 24)), px(height));
    }

    // Heads every part for its target over the blink time (at once when `immediately`).
    void setTargets(const QList<double> &targets, bool immediately)
    {
        // The caller has to pass one target per part, in the order of the parts.
        m_target = targets;
        m_animation->stop();
        if (immediately) {
            m_opacity = targets;
            update();
            return;
        }
        // Starts from what is on screen, not from the last target: a part caught at 0.4 on its way
        // out comes back from 0.4 without a jump.
        m_from = m_opacity;
        m_animation->start();
    }
    // Gives the opacity a part is heading for, not the one painted at the moment; an index outside
    // the list counts as fully visible.
    double target(int index) const { return index >= 0 && index < m_target.size() ? m_target[index] : 1.0; }
    void setLook(const BoxLook &look)
    {
        m_look = look;
        update();
    }
    const BoxLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBox(painter, QRectF(rect()), m_look);
        painter.setFont(m_font);
        const QFontMetricsF metrics(m_font);
        double width = 0;
        for (const Part &part : m_parts)
            width += metrics.horizontalAdvance(part.letters);
        double x = (this->width() - width) / 2;
        // Centres the line between ascent and descent: height 70, ascent 40 and descent 10 put the
        // baseline at 50, so the text spans 10 to 60.
        const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        for (int i = 0; i < m_parts.size(); ++i) {
            painter.setOpacity(m_opacity.value(i, 1.0));
            painter.setPen(m_parts[i].colour);
            painter.drawText(QPointF(x, baseline), m_parts[i].letters);
            x += metrics.horizontalAdvance(m_parts[i].letters);
        }
    }

private:
    QList<Part> m_parts;
    QFont m_font;
    QList<double> m_opacity;
    QList<double> m_from;
    QList<double> m_target;
    QVariantAnimation *m_animation;
    BoxLook m_look;
};

LearnTopWordView::LearnTopWordView(QWidget *parent)
    : QWidget(parent), m_wordFontSize(SizeExtension::dr(52, 34)), m_blink(new QVariantAnimation(this))
{
    // Nothing listens to this animation; rebuild reads its current value as the target of the
    // blinking part. Just after a restart that value is 0.0, which sends the part fading out.
    m_blink->setStartValue(0.0);
    m_blink->setEndValue(1.0);
    m_blink->setDuration(LearnUtil::kBlinkDurationMs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new SideScrollArea;
    layout->addWidget(m_scroll);
    // The card lives across turns of the window, in the middle of its sequence: the word is
    // made again in the window's type size, at the part the sequence stands on.
    core::followScreen(this, [this]() {
        setFixedHeight(px(SizeExtension::dh(74, 56)));
        const double fontSize = SizeExtension::dr(52, 34);
        if (fontSize == m_wordFontSize || !m_bean)
            return;
        m_wordFontSize = fontSize;
        // Makes the next rebuild pass over its in-place shortcuts, since the labels and the
        // phonics box got their font when they were built.
        m_remake = true;
        rebuild();
    });

    if (WordDetailLeanController *learn = WordDetailLeanController::to()) {
        learn->learnVoiceState.watch(this, [this, learn]() {
            // Command 0 stops the card and any other value starts the full reading. The sentence
            // buttons use that stop before they play.
            learn->learnVoiceState.value().command != 0 ? playAllVideo() : playStopVideo();
        });
    }
    if (WordVoiceController *voices = WordVoiceController::to()) {
        voices->voiceState.watch(this, [this, voices]() { onSoundEnded(voices->voiceState.value().voiceType); });
    }
    // Closes the loop opened by pageShow: the new type is stored in the controller first, and this
    // rebuild then picks the form from it.
    if (WordDetailLearnTopWordController *show = WordDetailLearnTopWordController::to())
        show->pageShowState.watch(this, [this]() { rebuild(); });
}

LearnTopWordView::~LearnTopWordView() = default;

void LearnTopWordView::setBean(const WordDetailBean &bean)
{
    m_bean = bean;
    const qint64 id = bean.autoId.value_or(0);
    // The controller may still hold the split view of the previous word. This flag makes the first
    // build show the word whole whatever is stored there, and rebuild clears it again.
    m_firstBuildOfWord = id != m_shownWordId;
    if (m_firstBuildOfWord) {
        m_shownWordId = id;
        // Done before anything can play: the steps later ask getVoiceList by split kind alone,
        // without naming the word.
        LearnUtil::configWordVoiceMap(bean);
    }
    rebuild();
}

QWidget *LearnTopWordView::phonicsBoxWidget() const
{
    return m_phonicsBox;
}

double LearnTopWordView::partOpacityTarget(int index) const
{
    return m_phonicsBox ? m_phonicsBox->target(index) : 1.0;
}

core::Future<int> LearnTopWordView::calcPageType()
{
    // Copied now, because the setting arrives later and another tap may have changed m_pageRequest
    // by then.
    const int request = m_pageRequest;
    return WordDetailUtils::getConfig().then(this, [request](const WordDetailSetting &setting) {
        // Type 1 is the whole word, 2 the split form. With auto-read on, all but the back button
        // (3) lead to the split; with it off, only the split button (1) does. So a full reading
        // (0) gives 2 or 1, depending on the setting.
        if (setting.autoReadOn())
            return request == 3 ? 1 : 2;
        return request == 1 ? 2 : 1;
    });
}

// The answer comes through a future, so code after this call can't count on the new form being
// shown yet.
void LearnTopWordView::pageShow()
{
    calcPageType().then(this, [](int type) {
        if (WordDetailLearnTopWordController *show = WordDetailLearnTopWordController::to())
            show->refreshPageShow(type);
    });
}

int LearnTopWordView::syllableCount() const
{
    return m_bean ? int(syllablesOf(*m_bean, splitKindOf(*m_bean)).size()) : 0;
}

int LearnTopWordView::phonicsPartCount() const
{
    if (!m_bean)
        return 0;
    const int kind = splitKindOf(*m_bean);
    // For kind 1 only a one-syllable word has parts to count here; with more syllables the answer
    // is 0.
    if (kind == 1) {
        const auto syllables = syllablesOf(*m_bean, 1);
        return syllables.size() == 1 ? int(syllables.front().phonicsSplitDataList.value_or(
                                                                       std::vector<PhonicsSplitDataList>{})
                                                .size())
                                     : 0;
    }
    return int(phonicsPartsOf(*m_bean, kind).size());
}

// Tells whether splitting would show nothing new, in which case buildButton leaves a blank instead
// of a button. Kind 2 doesn't count as single here, even with one part.
bool LearnTopWordView::isSinglePart() const
{
    if (!m_bean)
        return false;
    const int kind = splitKindOf(*m_bean);
    if (kind == 1 && m_bean->enSyllableSplitPhonicsData)
        return syllableCount() == 1 && phonicsPartCount() == 1;
    if (kind == 3 && m_bean->enSyllableSplitData)
        return syllableCount() == 1;
    return false;
}

// Decides from the bean, the stored page type and the first-build flag, and changes nothing. A
// kind-1 word of one syllable with three parts gets the phonics box, one with a single part stays
// whole, and one of two syllables gets syllable boxes. The split builders read m_bean unchecked
// and rely on the bean test here.
LearnTopWordView::Presentation LearnTopWordView::choosePresentation() const
{
    WordDetailLearnTopWordController *show = WordDetailLearnTopWordController::to();
    if (!m_bean || m_firstBuildOfWord || !show || show->pageShowState.value().showType == 1)
        return Presentation::whole;
    const int kind = splitKindOf(*m_bean);
    if (kind == 1 && m_bean->enSyllableSplitPhonicsData) {
        if (syllableCount() == 1)
            return phonicsPartCount() == 1 ? Presentation::whole : Presentation::phonicsBox;
        return Presentation::syllables;
    }
    if (kind == 2 && m_bean->phonicsSplitData)
        return Presentation::phonicsBox;
    if (kind == 3 && m_bean->enSyllableSplitData)
        return Presentation::syllables;
    return Presentation::whole;
}

void LearnTopWordView::rebuild()
{
    const Presentation presentation = choosePresentation();
    // Cleared only after the choice above has used it, so the next rebuild follows the stored page
    // type.
    m_firstBuildOfWord = false;
    const bool remake = std::exchange(m_remake, false);
    // The phonics box stays in place while only its blink or highlight changes, so a part
    // fades rather than jumps.
    if (!remake && presentation == Presentation::phonicsBox && m_presentation == presentation && m_phonicsBox) {
        QList<double> targets;
        // Index -1 or -2 matches no part, so every part heads back to full opacity. A new word is
        // first built whole, so a box still standing here belongs to the same word.
        for (int i = 0; i < phonicsPartCount(); ++i)
            targets << (i == m_phonicsIndex ? m_blink->currentValue().toDouble() : 1.0);
        m_phonicsBox->setTargets(targets, false);
        m_phonicsBox->setLook(m_phonicsBoxHighlighted == 1 ? LearnUtil::showDecoration()
                                                            : LearnUtil::topWordThreeBoxDecoration());
        return;
    }
    if (!remake && presentation == Presentation::syllables && m_presentation == presentation && !m_syllableBoxes.isEmpty()) {
        // The letters don't change during a walk through the syllables, so only the frames are
        // swapped; the boxes are stored in syllable order, which lets the index find the right
        // one.
        for (int i = 0; i < m_syllableBoxes.size(); ++i)
            static_cast<LookBox *>(m_syllableBoxes[i])
                ->setLook(i == m_syllableIndex ? LearnUtil::showDecoration() : LearnUtil::topWordThreeBoxDecoration());
        return;
    }
    // The next word shown whole takes the row in place: only its text changes.
    if (!remake && presentation == Presentation::whole && m_presentation == presentation && m_wordLabel
        && m_wholeRowSingle == isSinglePart()) {
        // Allowed only while the single-part state is the same, because that decides whether the
        // row ends in a button or a blank.
        static_cast<QLabel *>(m_wordLabel.data())->setText(m_bean ? m_bean->wordName.value_or(QString()) : QString());
        m_scroll->horizontalScrollBar()->setValue(0);
        return;
    }
    m_presentation = presentation;
    // Emptied before building, since buildSyllables appends to this list and the old boxes leave
    // with their row.
    m_syllableBoxes.clear();
    QWidget *row = presentation == Presentation::whole        ? buildWhole()
                   : presentation == Presentation::phonicsBox ? buildPhonicsBox()
                                                              : buildSyllables();
    // The old row may hold the button being clicked: it goes once the click is over.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_row = row;
    m_scroll->setWidget(row);
    row->setAutoFillBackground(false); // the scroll area turns it on
}

QWidget *LearnTopWordView::buildButton(bool split)
{
    const bool single = isSinglePart();
    if (single) {
        // Holds the place at the end of the row with a fixed width when there is nothing to split
        // or go back to.
        auto *blank = new QWidget;
        blank->setFixedWidth(px(split ? SizeExtension::dr(28, 20) : SizeExtension::dr(45, 20)));
        return blank;
    }
    auto *button = split ? new core::AssetIconButton(kSplitIcon, QSizeF(SizeExtension::dr(32, 20), SizeExtension::dr(28, 18)))
                         : new core::AssetIconButton(kBackIcon, QSizeF(SizeExtension::dr(32, 20), SizeExtension::dr(32, 20)));
    connect(button, &core::AssetIconButton::clicked, this, [this, split]() { split ? tapSplit() : tapBack(); });
    (split ? m_splitButton : m_backButton) = button;
    return button;
}

QWidget *LearnTopWordView::buildWhole()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(8, 6)));
    layout->addStretch();
    auto *lead = new QWidget;
    lead->setFixedWidth(px(SizeExtension::dr(40, 20)));
    layout->addWidget(lead);
    auto *word = makeLabel(m_bean ? m_bean->wordName.value_or(QString()) : QString(),
                           style::englishFont(m_wordFontSize, QFont::Bold), style::kTextDark);
    word->setFixedHeight(px(SizeExtension::dh(66, 50)));
    onTap(word, [this]() { tapWord(); });
    m_wordLabel = word;
    layout->addWidget(word);
    m_backButton = nullptr;
    // Remembered for the in-place branch of rebuild, which has to know whether this row was made
    // with a button.
    m_wholeRowSingle = isSinglePart();
    layout->addWidget(buildButton(true));
    layout->addStretch();
    return row;
}

QWidget *LearnTopWordView::buildPhonicsBox()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(8, 6)));
    layout->addStretch();
    auto *lead = new QWidget;
    lead->setFixedWidth(px(SizeExtension::dr(45, 20)));
    layout->addWidget(lead);
    QList<Part> parts = phonicsPartsOf(*m_bean, splitKindOf(*m_bean));
    auto *box = new PhonicsBox(parts, m_wordFontSize, SizeExtension::dh(70, 50));
    QList<double> targets;
    for (int i = 0; i < parts.size(); ++i)
        targets << (i == m_phonicsIndex ? m_blink->currentValue().toDouble() : 1.0);
    // Set at once, as a new box has no earlier look to fade from. If the blink is already a
    // quarter through when the box appears, that part starts at 0.25.
    box->setTargets(targets, true);
    box->setLook(m_phonicsBoxHighlighted == 1 ? LearnUtil::showDecoration() : LearnUtil::topWordThreeBoxDecoration());
    onTap(box, [this]() { tapPhonicsBox(); });
    m_phonicsBox = box;
    m_wordLabel = nullptr;
    layout->addWidget(box);
    m_splitButton = nullptr;
    layout->addWidget(buildButton(false));
    layout->addStretch();
    return row;
}

QWidget *LearnTopWordView::buildSyllables()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(8, 6)));
    layout->addStretch();
    auto *lead = new QWidget;
    lead->setFixedWidth(px(SizeExtension::dr(40, 20)));
    layout->addWidget(lead);
    const int kind = splitKindOf(*m_bean);
    const auto syllables = syllablesOf(*m_bean, kind);
    const QFont font = style::englishFont(m_wordFontSize, QFont::Bold);
    for (int i = 0; i < int(syllables.size()); ++i) {
        QString html;
        // A kind-1 syllable is coloured part by part, while a kind-3 one has a single colour for
        // all its letters.
        if (kind == 1) {
            for (const auto &part : syllables[i].phonicsSplitDataList.value_or(std::vector<PhonicsSplitDataList>{})) {
                const Part look = partOf(part);
                html += colouredSpan(look.letters, look.colour);
            }
        } else {
            const Part look = partOf(syllables[i]);
            html = colouredSpan(look.letters, look.colour);
        }
        auto *letters = makeLabel(html, font, style::kTextDark);
        letters->setTextFormat(Qt::RichText);
        letters->setContentsMargins(px(SizeExtension::dw(14, 8)), 0, px(SizeExtension::dw(14, 8)), 0);
        auto *box = new LookBox(letters);
        box->setFixedHeight(px(SizeExtension::dh(70, 50)));
        box->setLook(i == m_syllableIndex ? LearnUtil::showDecoration() : LearnUtil::topWordThreeBoxDecoration());
        onTap(box, [this, i]() { tapSyllable(i); });
        m_syllableBoxes << box;
        layout->addWidget(box);
    }
    m_wordLabel = nullptr;
    m_splitButton = nullptr;
    layout->addWidget(buildButton(false));
    layout->addStretch();
    return row;
}

// The tag decides what follows the sound: topWordView moves the walk on, topWordViewCancelTap
// clears a tapped highlight, and other leads to nothing more.
void LearnTopWordView::playWord(WordVoiceType tag)
{
    if (m_bean && LearnUtil::isWebUrl(m_bean->wordVoiceEn))
        TxVoiceUtils::instance().playNetUrl(tag, *m_bean->wordVoiceEn);
}

void LearnTopWordView::tapWord()
{
    playWord(WordVoiceType::other);
}

// Opens the split form and starts the walk at once, without reading the whole word first. The
// index goes to -1 so that the step after it lands on the first part. If the form arrives only
// later, it is built on the part the walk has reached.
void LearnTopWordView::tapSplit()
{
    if (!m_bean)
        return;
    const int kind = splitKindOf(*m_bean);
    if (kind == 1 && m_bean->enSyllableSplitPhonicsData) {
        if (syllableCount() == 1) {
            // Matches choosePresentation, which would keep such a word whole.
            if (phonicsPartCount() <= 1)
                return;
            m_pageRequest = 1;
            pageShow();
            m_phonicsIndex = -1;
            nextPhonicsStep();
        } else {
            m_pageRequest = 1;
            pageShow();
            m_syllableIndex = -1;
            nextSyllableStep();
        }
    } else if (kind == 2) {
        m_pageRequest = 1;
        pageShow();
        m_phonicsIndex = -1;
        nextPhonicsStep();
    } else if (kind == 3) {
        m_pageRequest = 1;
        pageShow();
        m_syllableIndex = -1;
        nextSyllableStep();
    }
    // Kind 4, or a word without its split data, has no split to show: the button stays inert.
}

void LearnTopWordView::tapBack()
{
    // Set before playStopVideo, whose pageShow reads it: request 3 gives the whole word with
    // auto-read on or off.
    m_pageRequest = 3;
    playStopVideo();
}

void LearnTopWordView::tapPhonicsBox()
{
    resetBlink();
    // No part has this index, so none blinks while the box is lit; it also differs from -1, from
    // which a walk begins.
    m_phonicsIndex = -2;
    m_lastTapKind = 2;
    m_phonicsBoxHighlighted = 1;
    rebuild();
    pageShow();
    // Reads the whole word under the tag whose end only puts the box's highlight out, so the tap
    // doesn't set off a walk.
    playWord(WordVoiceType::topWordViewCancelTap);
}

void LearnTopWordView::tapSyllable(int index)
{
    m_syllableIndex = index;
    rebuild();
    // Tells onSoundEnded which highlight to clear when the tapped sound is over: 3 a syllable, 2
    // the phonics box.
    m_lastTapKind = 3;
    if (!m_bean)
        return;
    const QStringList sounds = LearnUtil::getVoiceList(splitKindOf(*m_bean));
    // The list of sounds may be shorter than the row of boxes, so the index is checked before use.
    if (index >= 0 && index < sounds.size() && LearnUtil::isWebUrl(sounds.at(index)))
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::topWordViewCancelTap, sounds.at(index));
}

// Reads the word first and, in the split form, lets the end of that sound start the walk. The
// indices are put to -1 beforehand so that the first step lands on 0.
void LearnTopWordView::playAllVideo()
{
    if (!m_bean)
        return;
    m_pageRequest = 0;
    pageShow();
    const int kind = splitKindOf(*m_bean);
    if (kind == 1 && m_bean->enSyllableSplitPhonicsData) {
        if (syllableCount() == 1 && phonicsPartCount() >= 2)
            m_phonicsIndex = -1;
        else if (syllableCount() != 1)
            m_syllableIndex = -1;
    } else if (kind == 2) {
        m_phonicsIndex = -1;
    } else if (kind == 3) {
        m_syllableIndex = -1;
    }
    calcPageType().then(this, [this](int type) {
        // Shown whole, the word is read once and that is all; shown split, it carries the
        // topWordView tag, so its end leads to the first part.
        playWord(type == 1 ? WordVoiceType::other : WordVoiceType::topWordView);
    });
}

void LearnTopWordView::playStopVideo()
{
    resetBlink();
    m_phonicsIndex = -1;
    m_syllableIndex = -1;
    m_phonicsBoxHighlighted = -1;
    // Comes after all three marks are cleared, so no part or box stays lit once the sound is
    // stopped.
    rebuild();
    TxVoiceUtils::instance().stopPlay();
    pageShow();
}

void LearnTopWordView::onSoundEnded(WordVoiceType type)
{
    if (!m_bean)
        return;
    if (type == WordVoiceType::topWordView) {
        const int kind = splitKindOf(*m_bean);
        // Makes the same choice between phonics parts and syllables as tapSplit, so a walk goes on
        // in the kind of step it began with. A word of a single part has no next step.
        if (kind == 1 && m_bean->enSyllableSplitPhonicsData) {
            if (syllableCount() == 1) {
                if (phonicsPartCount() > 1)
                    nextPhonicsStep();
            } else {
                nextSyllableStep();
            }
        } else if (kind == 2) {
            nextPhonicsStep();
        } else if (kind == 3) {
            nextSyllableStep();
        }
    } else if (type == WordVoiceType::topWordViewCancelTap) {
        if (m_lastTapKind == 3)
            m_syllableIndex = -1;
        else if (m_lastTapKind == 2)
            m_phonicsBoxHighlighted = -1;
        rebuild();
    }
}

// Moves the walk one part on. With three sounds the index goes -1, 0, 1, 2; the next call finds it
// at the last, returns it to -1 and reads the whole word. That reading is tagged other, so its end
// doesn't start the round again.
void LearnTopWordView::nextPhonicsStep()
{
    const QStringList sounds = LearnUtil::getVoiceList(splitKindOf(*m_bean));
    if (sounds.isEmpty())
        return;
    if (m_phonicsIndex == -1) {
        m_phonicsIndex = 0;
        restartBlink();
    } else if (m_phonicsIndex >= sounds.size() - 1) {
        resetBlink();
        m_phonicsIndex = -1;
        rebuild();
        playWord(WordVoiceType::other);
    } else {
        ++m_phonicsIndex;
        restartBlink();
    }
}

void LearnTopWordView::restartBlink()
{
    // The blink has to stand at its start before rebuild, which takes its value as the part's
    // target: 0.0 here, so the part fades out from where it is.
    m_blink->stop();
    m_blink->setCurrentTime(0);
    m_blink->start();
    rebuild();
    // The part's phoneme sounds while it blinks; its end moves the sequence on.
    const QStringList sounds = LearnUtil::getVoiceList(splitKindOf(*m_bean));
    if (m_phonicsIndex < 0 || m_phonicsIndex >= sounds.size())
        return;
    if (const auto asset = LearnUtil::phonemeAsset(sounds.at(m_phonicsIndex)))
        TxVoiceUtils::instance().playAsset(WordVoiceType::topWordView, *asset);
}

// Leaves the blink's value at 0.0, so the caller has to move m_phonicsIndex off the part before
// the next rebuild, or that part would fade out instead of coming back.
void LearnTopWordView::resetBlink()
{
    m_blink->stop();
    m_blink->setCurrentTime(0);
}

// Moves the walk one syllable on. With two sounds the index goes -1, 0, 1, then back to -1 while
// the whole word is read.
void LearnTopWordView::nextSyllableStep()
{
    const QStringList sounds = LearnUtil::getVoiceList(splitKindOf(*m_bean));
    if (sounds.isEmpty())
        return;
    if (m_syllableIndex < sounds.size() - 1) {
        ++m_syllableIndex;
        rebuild();
        const QString sound = sounds.at(m_syllableIndex);
        if (LearnUtil::isWebUrl(sound))
            TxVoiceUtils::instance().playNetUrl(WordVoiceType::topWordView, sound);
    } else {
        m_syllableIndex = -1;
        rebuild();
        // With a single syllable the sound just heard was already the whole of it, so the word
        // isn't read once more.
        if (sounds.size() > 1)
            playWord(WordVoiceType::other);
    }
}

} // namespace wordstudy
