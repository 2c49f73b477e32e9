/*
 * Shows the studied word's example sentences as pages in a pager, with dots beneath and three
 * buttons that act on the page nearest to view. The bean is the one source of content: setting it,
 * tapping a word or a new window size throws the pages away and builds them again from it, on the
 * page that was showing. Sounds go to the shared player, and a signal from the voice controller
 * puts the moving picture back to rest. Each button first silences the word card's own reading, so
 * that step has to stay ahead of any new sound.
 */
#include "page/word/word_detail/widget/learn/LearnSenView.h"

#include "common/interaction/WordClick.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/extension/StringExtension.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"
#include "widget/HorizontalPager.h"
#include "widget/dialog/word/WordDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wordstudy {

using core::SizeExtension;
using model::word_detail_bean::BookWordsSentencesDataList;

namespace {

const QString kNormalGif = QStringLiteral("assets/svg/wordDetail/other/sentence-play.gif");
const QString kSlowGif = QStringLiteral("assets/svg/wordDetail/other/sentence-slow-play.gif");
const QString kEvaluateIcon = QStringLiteral("assets/svg/wordDetail/other/sen_lu.svg");
// Colours the studied word when the bean brings no colour of its own, or an empty one.
const QColor kDefaultWordBlue(0x21, 0x96, 0xF3);
// Prefix of the link each word of a sentence carries; the segment's index follows it, so the third
// word links to "segment:2".
const QString kSegmentLink = QStringLiteral("segment:");

QColor cardColour()
{
    QColor colour(0x1D, 0x1D, 0x1F);
    colour.setAlphaF(0.03);
    return colour;
}

// A white rounded box around one button of the sentence card.
class ButtonBox : public QWidget {
public:
    explicit ButtonBox(QWidget *child)
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(child);
        core::followScreen(this, [layout]() {
            const int pad = px(SizeExtension::dr(6, 5));
            layout->setContentsMargins(pad, pad, pad, pad);
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRoundedRect(QRectF(rect()), SizeExtension::dr(10, 8), SizeExtension::dr(10, 8));
    }
};

class SentenceCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(cardColour());
        const double radius = SizeExtension::dr(20, 12);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

// One dot per sentence, the current one three times as wide; a click on a dot shows its page.
class PageDots : public QWidget {
public:
    // The callback gets the index of the clicked dot; the dots don't move themselves, they wait
    // for the owner to call set() with the new page.
    PageDots(std::function<void(int)> onTap) : m_onTap(std::move(onTap))
    {
        core::followScreen(this, [this]() { setFixedHeight(px(SizeExtension::dh(12, 12))); });
    }
    void set(int count, int current)
    {
        m_count = count;
        m_current = current;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 31));
        const double dot = SizeExtension::dr(6, 5);
        const double gap = dot;
        // Every dot but the current one takes one dot and one gap, and the current one takes three
        // dots. Four sentences with a dot of 6 give 3 × 12 + 18 = 54, which is then centred in the
        // width.
        const double total = (m_count - 1) * (dot + gap) + dot * 3;
        double x = (width() - total) / 2;
        for (int i = 0; i < m_count; ++i) {
            const double w = i == m_current ? dot * 3 : dot;
            // The rectangle is kept as painted, because the mouse release tests against these
            // spots and works out no layout of its own.
            m_spots[i] = QRectF(x, (height() - dot) / 2, w, dot);
            painter.drawRoundedRect(m_spots[i], dot / 2, dot / 2);
            x += w + gap;
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        for (auto it = m_spots.cbegin(); it != m_spots.cend(); ++it) {
            // The dots are too small to hit exactly, so each one answers 4 pixels further out at
            // the sides and 6 above and below: a dot of 6 by 6 takes clicks over 14 by 18.
            if (it.value().adjusted(-4, -6, 4, 6).contains(event->position()))
                m_onTap(it.key());
        }
    }

private:
    std::function<void(int)> m_onTap;
    int m_count = 0;
    int m_current = 0;
    QHash<int, QRectF> m_spots;
};

LearnSenView::LearnSenView(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new SentenceCard;
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    m_pager = new core::HorizontalPager;
    // Paging through the sentences never turns the step page around them, also at the first
    // or last sentence.
    m_pager->setKeepsDragsAtEnds(true);
    // The lambda reads m_dots, which is assigned only further down, so nothing may move the pager
    // between here and there.
    connect(m_pager, &core::HorizontalPager::positionChanged, this, [this]() { m_dots->set(pageCount(), currentPage()); });
    column->addWidget(m_pager, 1);
    // A tap on a dot only starts the slide; the dots follow through positionChanged as the pages
    // move.
    m_dots = new PageDots([this](int page) { showPage(page); });
    column->addWidget(m_dots);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const double iconSide = SizeExtension::dr(22, 20);
    m_normalGif = new interaction::PlayingAnimation(kNormalGif, iconSide);
    m_slowGif = new interaction::PlayingAnimation(kSlowGif, iconSide);
    auto *evaluate = new core::AssetIconView(kEvaluateIcon, QSizeF(iconSide, iconSide));
    // Ties a button's picture to the method it runs and to the object name its box can be found
    // by.
    struct Button {
        QWidget *view;
        void (LearnSenView::*action)();
        const char *name;
    };
    for (const Button &button : {Button{m_normalGif, &LearnSenView::tapNormal, "sentencePlay"},
                                 Button{m_slowGif, &LearnSenView::tapSlow, "sentenceSlowPlay"},
                                 Button{evaluate, &LearnSenView::tapEvaluate, "sentenceEvaluate"}}) {
        auto *box = new ButtonBox(button.view);
        box->setObjectName(QLatin1String(button.name));
        // Copied out of the table, since the temporary list this loop runs over is gone by the
        // time a click calls the lambda.
        const auto action = button.action;
        onTap(box, [this, action]() { (this->*action)(); });
        buttons->addWidget(box);
    }
    column->addLayout(buttons);

    // The card lives across turns of the window, on the sentence the learner paged to: it
    // takes each window's sizes in place.
    core::followScreen(this, [this, column, buttons, evaluate]() {
        const int side = px(SizeExtension::dw(16, 12));
        column->setContentsMargins(side, px(SizeExtension::dh(12, 10)), side, px(SizeExtension::dh(8, 8)));
        column->setSpacing(px(SizeExtension::dh(6, 6)));
        m_pager->setMinimumHeight(px(SizeExtension::dh(85, 100)));
        buttons->setSpacing(px(SizeExtension::dw(8, 8)));
        const int iconSide = px(SizeExtension::dr(22, 20));
        m_normalGif->setFixedSize(iconSide, iconSide);
        m_slowGif->setFixedSize(iconSide, iconSide);
        evaluate->setIconSize(QSizeF(iconSide, iconSide));
        // The labels get their fonts when a page is built, so a new size needs new pages. Before
        // the first bean there are none to make.
        if (m_bean)
            rebuildPages(); // the sentences' type sizes
    });

    if (WordVoiceController *voices = WordVoiceController::to()) {
        // m_playingSenGif tells which picture belongs to the latest sentence sound: 1 the normal
        // one, 2 the slow one, 0 neither yet.
        voices->stopAllGif.watch(this, [this]() {
            if (m_playingSenGif == 1)
                m_normalGif->resetToFirstFrame();
            else if (m_playingSenGif == 2)
                m_slowGif->resetToFirstFrame();
        });
    }
}

// Works from its arguments alone and keeps the order of the text list, so a segment's position
// here is also its index in the sentence. Without a text list the result is empty, and buildPage
// then falls back to the plain sentence.
QList<SentenceSegment> LearnSenView::segmentsOf(const WordDetailBean &bean, const BookWordsSentencesDataList &sentence,
                                                const QString &highlightWord)
{
    QList<SentenceSegment> segments;
    const QString word = bean.wordName.value_or(QString()).toLower();
    const QString colourText = bean.senWordColor.value_or(QString());
    for (const auto &segment : sentence.textList.value_or(std::vector<model::word_detail_bean::TextList>{})) {
        const QString words = segment.words.value_or(QString());
        QColor colour = style::kTextDark;
        // Case is ignored but the whole segment has to match: for "apple", "Apple" is coloured and
        // "apples" stays dark.
        if (words.toLower() == word) {
            colour = colourText.isEmpty() ? kDefaultWordBlue : core::StringExtension::toColor(colourText);
        }
        // The highlight compares text, not position, and minds case: a tap on one "the" greys
        // every "the" of the sentence but not "The".
        segments.append({words, colour, !highlightWord.isEmpty() && words == highlightWord});
    }
    return segments;
}

// The same word may come again with fresh data: its pages are rebuilt and the learner stays on the
// current one. A different id also rests both pictures and returns to the first sentence. A bean
// without an id counts as 0, which differs from the initial -1 and so still passes as new at
// first.
void LearnSenView::setBean(const WordDetailBean &bean)
{
    const qint64 id = bean.autoId.value_or(0);
    const bool newWord = id != m_nowId;
    m_bean = bean;
    rebuildPages();
    if (newWord) {
        m_nowId = id;
        m_normalGif->resetToFirstFrame();
        m_slowGif->resetToFirstFrame();
        m_pager->jumpTo(0);
    }
    // Needed even when the pager hasn't moved, because the number of sentences may have changed.
    m_dots->set(pageCount(), currentPage());
}

int LearnSenView::pageCount() const
{
    return m_bean ? int(m_bean->bookWordsSentencesDataList.value_or(std::vector<BookWordsSentencesDataList>{}).size()) : 0;
}

int LearnSenView::currentPage() const
{
    // The buttons act on the sentence nearest to where the pages stand, also mid-slide.
    return std::clamp(int(std::lround(m_pager->position())), 0, std::max(0, pageCount() - 1));
}

void LearnSenView::showPage(int page)
{
    m_pager->animateTo(page);
}

bool LearnSenView::isNormalPlaying() const
{
    return m_normalGif->isLooping();
}

bool LearnSenView::isSlowPlaying() const
{
    return m_slowGif->isLooping();
}

void LearnSenView::rebuildPages()
{
    // Read before the pages change, but already limited to the new bean's count: standing on the
    // fifth sentence when only two remain leads to the second.
    const int current = currentPage();
    QList<QWidget *> pages;
    for (int i = 0; i < pageCount(); ++i)
        pages << buildPage(i);
    // The new pages go in before the old ones leave. The old ones are deleted later, not at once,
    // because a tap on a word gets here from the signal of a label inside one of them.
    m_pager->setPages(pages, current);
    for (QWidget *old : std::as_const(m_pages)) {
        old->hide();
        old->deleteLater();
    }
    m_pages = pages;
}

QWidget *LearnSenView::buildPage(int index)
{
    // The index has to come from the pageCount() loop: this reads the bean and its list without a
    // check, and at() throws when out of range.
    const BookWordsSentencesDataList &sentence = m_bean->bookWordsSentencesDataList->at(index);
    QScrollArea *scroll = makeVerticalScroll(nullptr);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(6, 6)));
    column->addStretch();
    const QList<SentenceSegment> segments = segmentsOf(*m_bean, sentence, m_highlightWord);
    QLabel *english;
    if (!segments.isEmpty()) {
        QString html;
        for (int i = 0; i < segments.size(); ++i) {
            const SentenceSegment &segment = segments[i];
            const QString background = segment.highlighted ? QStringLiteral("background-color: rgba(0,0,0,31);") : QString();
            // The words are escaped so that "&" or "<" shows as text. They go in with the last arg
            // call, which fills its three places at once, so a "%1" inside a word isn't taken for
            // a placeholder.
            html += QStringLiteral("<a href=\"%1%2\" style=\"text-decoration:none; color:%3; %4\">%5</a> ")
                        .arg(kSegmentLink)
                        .arg(i)
                        .arg(segment.colour.name(), background, segment.words.toHtmlEscaped());
        }
        english = makeLabel(html, style::englishFont(SizeExtension::r(16)), style::kTextDark, Qt::AlignCenter, true);
        english->setTextFormat(Qt::RichText);
        english->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // The page index is fixed at build time, so a link acts on the sentence it was made from
        // even if the pager has moved on.
        connect(english, &QLabel::linkActivated, this, [this, index](const QString &link) {
            if (link.startsWith(kSegmentLink))
                tapSegment(index, link.mid(kSegmentLink.size()).toInt());
        });
    } else {
        english = makeLabel(sentence.name.value_or(QString()), style::englishFont(SizeExtension::dr(23, 14)),
                            style::kTextDark, Qt::AlignCenter, true);
    }
    english->setObjectName(QStringLiteral("sentenceEnglish"));
    column->addWidget(english);
    auto *chinese = makeLabel(sentence.textCh.value_or(QString()), style::font(SizeExtension::dr(14, 14)),
                              style::kTextDark, Qt::AlignCenter, true);
    column->addWidget(chinese);
    column->addStretch();
    scroll->setWidget(page);
    page->setAutoFillBackground(false); // the scroll area turns it on
    return scroll;
}

// Null when there is no sentence to act on. The pointer leads into m_bean, so it holds only until
// the next setBean and shouldn't be stored.
const BookWordsSentencesDataList *LearnSenView::currentSentence() const
{
    const int page = currentPage();
    if (!m_bean || page < 0 || page >= pageCount())
        return nullptr;
    return &m_bean->bookWordsSentencesDataList->at(page);
}

// Greys the tapped word, then looks it up. Both indices are checked again here, since the second
// one is parsed from link text and the method is also open to outside callers.
void LearnSenView::tapSegment(int page, int index)
{
    if (!m_bean || page < 0 || page >= pageCount())
        return;
    const auto &segments = m_bean->bookWordsSentencesDataList->at(page).textList;
    if (!segments || index < 0 || index >= int(segments->size()))
        return;
    m_highlightWord = segments->at(index).words.value_or(QString());
    // Run before the look-up starts, so the grey is there while it is under way.
    rebuildPages();
    interaction::WordClick::instance()
        .handleWordTap(this, m_highlightWord)
        .finally(this, [this]() {
            // The grey goes when the look-up has ended, whether a dialog showed or not.
            m_highlightWord.clear();
            rebuildPages();
        });
}

void LearnSenView::tapNormal()
{
    // The word card answers a stop command by stopping the shared player, so this comes before the
    // sentence's sound is started; the other way round it would cut that sound off.
    if (WordDetailLeanController *learn = WordDetailLeanController::to())
        learn->refreshLearnVoiceState(0);
    const auto *sentence = currentSentence();
    if (sentence && LearnUtil::isWebUrl(sentence->textVoiceEn))
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, *sentence->textVoiceEn);
    // Changed after the play call, so a stop signal raised during that call still rests the
    // picture of the previous sound and not the one about to start.
    m_playingSenGif = 1;
    m_slowGif->resetToFirstFrame();
    m_normalGif->startLooping();
}

void LearnSenView::tapSlow()
{
    if (WordDetailLeanController *learn = WordDetailLeanController::to())
        learn->refreshLearnVoiceState(0);
    const auto *sentence = currentSentence();
    // Uses the same recording as the normal button; the slower reading comes from the player's
    // call, not from a second address.
    if (sentence && LearnUtil::isWebUrl(sentence->textVoiceEn))
        TxVoiceUtils::instance().playSpeedNetUrl(*sentence->textVoiceEn);
    m_playingSenGif = 2;
    m_normalGif->resetToFirstFrame();
    m_slowGif->startLooping();
}

void LearnSenView::tapEvaluate()
{
    if (WordDetailLeanController *learn = WordDetailLeanController::to())
        learn->refreshLearnVoiceState(0);
    const auto *sentence = currentSentence();
    // The score sheet is handed the recording, the English and the Chinese together, so a sentence
    // lacking one of them opens nothing.
    if (!sentence || !sentence->textVoiceEn || !sentence->name || !sentence->textCh)
        return;
    LearnBackBean bean{LearnBackType::senEvaluating, *sentence->textVoiceEn, *sentence->name, *sentence->textCh};
    // The view opens nothing itself: it reports the request as a callback of the learn step and
    // leaves the rest to whoever listens to the controller.
    if (WordDetailController *details = WordDetailController::to())
        details->refreshDetailBack({AllStudyCallBack{StepType::learn, bean}});
}

} // namespace wordstudy
