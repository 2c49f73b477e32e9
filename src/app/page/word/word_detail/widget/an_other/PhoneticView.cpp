/*
 * Builds the pronunciation row as one rich-text label next to a looping sound icon. Each refresh
 * goes through rebuild(), which reads the current word's bean, lets spansOf() cut it into coloured
 * spans and turns these into markup for the label and plain text for text(). Refreshes come from
 * the constructor, from setWordId() and from changes of the detail state, the last through a
 * SightGate so that a hidden row waits until it shows. Taps ask for the sound and start the icon,
 * which goes back to its first frame on the voice controller's stop signal or when the word id
 * changes.
 */
#include "page/word/word_detail/widget/an_other/PhoneticView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "widget/dialog/word/WordDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QColor kSlash(0x77, 0x77, 0x77);
const QString kPlayingGif = QStringLiteral("assets/svg/wordDetail/other/playing.gif");

template <typename Part>
void appendParts(QList<PhoneticSpan> &spans, const std::optional<std::vector<Part>> &parts, bool symbolShow)
{
    // The field is picked at compile time, since some part types have no letterSymbolShow. For
    // those the symbolShow argument has no effect. A missing list adds no spans, and a missing
    // symbol adds one with empty text.
    for (const Part &part : parts.value_or(std::vector<Part>{})) {
        QString text;
        if constexpr (requires { part.letterSymbolShow; }) {
            text = symbolShow ? part.letterSymbolShow.value_or(QString()) : part.letterSymbol.value_or(QString());
        } else {
            text = part.letterSymbol.value_or(QString());
        }
        spans.append({text, LearnUtil::colorOf(part.wordsTopShowColor, style::kTextDark)});
    }
}

} // namespace

PhoneticView::PhoneticView(qint64 wordId, StepType stepType, QWidget *parent)
    : QWidget(parent), m_wordId(wordId), m_stepType(stepType)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    m_label = makeLabel({}, style::englishFont(SizeExtension::dr(18, 15)), kSlash, Qt::AlignVCenter | Qt::AlignLeft);
    m_label->setTextFormat(Qt::RichText);
    row->addWidget(m_label);
    m_icon = new interaction::PlayingAnimation(kPlayingGif, SizeExtension::dr(20, 18));
    row->addWidget(m_icon);
    onTap(this, [this]() { tap(); });
    rebuild();
    // The row lives across turns of the window (the steps move it between their layouts), so
    // it takes each window's sizes itself.
    core::followScreen(this, [this, row]() {
        setFixedHeight(px(SizeExtension::dh(34, 30)));
        row->setContentsMargins(px(SizeExtension::dw(14, 12)), 0, px(SizeExtension::dw(12, 10)), 0);
        row->setSpacing(px(SizeExtension::dw(6, 6)));
        m_label->setFont(style::englishFont(SizeExtension::dr(18, 15)));
        const int side = px(SizeExtension::dr(20, 18));
        m_icon->setFixedSize(side, side);
        adjustSize();
    });
    // The gate is a child of this view, so it lives as long as the callback that uses it. Several
    // state changes while the row is hidden end in a single rebuild.
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [gate = new SightGate(this, [this]() { rebuild(); })]() { gate->request(); });
    if (WordVoiceController *voices = WordVoiceController::to())
        voices->stopAllGif.watch(this, [this]() { m_icon->resetToFirstFrame(); });
}

// Kind 1 puts a space between syllables: two syllables with the symbols a, b and c, d give "/ab
// cd/". Kinds 2 and 3 join their parts without a space. If the data for the kind is absent, the
// whole word's symbol is used in plain grey, and without that symbol the result is "//".
QList<PhoneticSpan> PhoneticView::spansOf(const WordDetailBean &bean)
{
    QList<PhoneticSpan> spans;
    const int kind = splitKindOf(bean);
    if (kind == 1 && bean.enSyllableSplitPhonicsData) {
        const auto &syllables = bean.enSyllableSplitPhonicsData->letterSplitDataList.value_or(
            std::vector<model::word_detail_bean::LetterSplitDataList>{});
        for (size_t i = 0; i < syllables.size(); ++i) {
            if (i > 0)
                spans.append({QStringLiteral(" "), kSlash});
            appendParts(spans, syllables[i].phonicsSplitDataList, true);
        }
    } else if (kind == 2 && bean.phonicsSplitData) {
        appendParts(spans, bean.phonicsSplitData->letterSplitDataList, true);
    } else if (kind == 3 && bean.enSyllableSplitData) {
        appendParts(spans, bean.enSyllableSplitData->letterSplitDataList, false);
    } else {
        return {{QLatin1Char('/') + bean.wordSymbolEn.value_or(QString()) + QLatin1Char('/'), kSlash}};
    }
    spans.prepend({QStringLiteral("/"), kSlash});
    spans.append({QStringLiteral("/"), kSlash});
    return spans;
}

void PhoneticView::setWordId(qint64 wordId)
{
    m_wordId = wordId;
    rebuild();
}

void PhoneticView::rebuild()
{
    // The id decides only whether the icon restarts; the text comes from the current bean. A state
    // change for the same word therefore leaves a running animation alone.
    if (m_wordId != m_nowId) {
        m_nowId = m_wordId;
        m_icon->resetToFirstFrame();
    }
    const auto bean = currentWordBean();
    QString html;
    m_plain.clear();
    if (bean) {
        for (const PhoneticSpan &span : spansOf(*bean)) {
            // The plain text keeps ordinary spaces. In the markup they become non-breaking, and
            // this has to follow the escaping, or the ampersand of the entity would itself be
            // escaped.
            m_plain += span.text;
            html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(span.colour.name(), span.text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
        }
    }
    m_label->setText(html);
    adjustSize();
}

QString PhoneticView::text() const
{
    return m_plain;
}

bool PhoneticView::isAnimating() const
{
    return m_icon->isLooping();
}

void PhoneticView::tap()
{
    // This check stands before everything else, so a tap during a recording neither touches the
    // learn card's voice state nor starts a sound or the icon.
    if (m_stepType == StepType::read && ReadRecording::readRecordingActive())
        return;
    if (WordDetailLeanController *learn = WordDetailLeanController::to())
        learn->refreshLearnVoiceState(0);
    const auto bean = currentWordBean();
    if (bean && LearnUtil::isWebUrl(bean->wordVoiceEn))
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, *bean->wordVoiceEn);
    m_icon->startLooping();
}

void PhoneticView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill(0x1D, 0x1D, 0x1F);
    fill.setAlphaF(0.03);
    painter.setBrush(fill);
    // A radius of half the height makes both ends full half circles at each row height.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

} // namespace wordstudy
