/*
 * Shows one example sentence for the learner to read aloud and presents the score of the take. The
 * buttons work on a shared ReadRecording, which is given score() as its way to have a file judged.
 * Its `changed` signal leads to refresh(), which reads the result and the recording state and
 * brings the pill, the details and the animation in line with them. The widgets are made once,
 * except for the score details, which are replaced at each refresh.
 */
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"

#include "common/controller/UserInfoController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "widget/dialog/word/WordDialogParts.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kRecordingGif = QStringLiteral("assets/svg/wordDetail/other/recording.gif");
// The score's brand blue as a text on white, in its readable shade.
const QColor kScoreBlue = core::widget_colors::kBrandBlueReadable;

// A radius of half the height gives the handle fully round ends at every scale.
class GrabHandle : public QWidget {
public:
    GrabHandle()
    {
        core::followScreen(this, [this]() { setFixedSize(px(SizeExtension::dw(16, 16) * 2), px(SizeExtension::dh(4, 2))); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::kHandle);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// One line of rich text with the number larger than the words around it. Title and value are
// escaped, so a "<" in a server text stays a character. Each arg() fills the lowest marker left,
// so the calls must keep the order %1 to %5; the last one fills all three places of %5.
QString valueText(const QString &title, const QString &value)
{
    return QStringLiteral("<span style=\"color:%5\">%1</span><span style=\"color:%5; font-size:%2px; "
                          "font-weight:500\">%3</span><span style=\"color:%5; font-size:%4px\">分</span>")
        .arg(title.toHtmlEscaped())
        .arg(px(SizeExtension::dr(20, 20)))
        .arg(value.toHtmlEscaped())
        .arg(px(SizeExtension::dr(12, 12)))
        .arg(kScoreBlue.name());
}

// Gives 0 when there is no current word or it has no id. The buttons get this as a function, so
// the word is looked up when they ask and not when the sheet is made.
qint64 currentWordId()
{
    const auto bean = currentWordBean();
    return bean ? bean->autoId.value_or(0) : 0;
}

} // namespace

SenEvaluatingView::SenEvaluatingView(const QString &sentence, const QString &chinese, const QString &voiceUrl,
                                     QWidget *parent)
    : QWidget(parent), m_sentence(sentence), m_voiceUrl(voiceUrl)
{
    m_recording = new ReadRecording(QStringLiteral("wordsentence"), false, this, this);
    m_recording->setScoring([this](const QString &file) { return score(file); });
    if (WordDetailReadController *read = WordDetailReadController::to())
        read->refreshReadMyVoice(false);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(new GrabHandle, 0, Qt::AlignHCenter);
    addScaledSpacing(column, this, []() { return SizeExtension::dh(20, 16); });
    // The sentence, its translation and the score scroll above the buttons when a long sentence
    // needs more than the sheet's height; the buttons stay where the thumb expects them.
    auto *upper = new QWidget;
    auto *upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    upperColumn->setSpacing(0);
    QLabel *english = makeLabel(sentence, style::englishFont(SizeExtension::dr(17, 17), QFont::Medium), style::kTextDark,
                                Qt::AlignCenter, true);
    upperColumn->addWidget(english);
    addScaledSpacing(upperColumn, this, []() { return SizeExtension::dh(8, 6); });
    QLabel *translation = makeLabel(chinese, style::font(SizeExtension::dr(14, 14)), style::kTextGrey, Qt::AlignCenter, true);
    upperColumn->addWidget(translation);

    m_scoreArea = new QWidget;
    m_scoreColumn = new QVBoxLayout(m_scoreArea);
    // A function rather than a value, so that the scale handler below can work the sizes out again
    // for the window as it is then.
    const auto pillLook = []() {
        return ScorePill::Look{SizeExtension::dh(42, 74), SizeExtension::dr(30, 30), SizeExtension::dh(20, 15),
                               SizeExtension::dr(20, 20), SizeExtension::dr(12, 12), false};
    };
    m_pill = new ScorePill(pillLook());
    m_scoreColumn->addWidget(m_pill, 0, Qt::AlignHCenter);
    m_scoreColumn->addStretch();
    upperColumn->addWidget(m_scoreArea);
    upperColumn->addStretch();
    column->addWidget(makeVerticalScroll(upper), 1);

    m_buttons = new ReadButtons(
        m_recording, [this]() { return m_voiceUrl; }, []() { return currentWordId(); });
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_buttons);
    column->addLayout(buttonRow);

    // The animation is a direct child of the sheet and in no layout, so it takes no room and has
    // to be placed by hand.
    m_recordingGif = new interaction::PlayingAnimation(kRecordingGif, SizeExtension::dw(108, 57));
    m_recordingGif->setParent(this);
    m_recordingGif->setProperty("layoutOverlay", true);
    m_recordingGif->hide();

    // The sheet stays open when the window turns, with its take and score: it takes the turned
    // window's sizes in place.
    core::followScreen(this, [=, this]() {
        const int side = px(SizeExtension::dw(32, 20));
        column->setContentsMargins(side, px(SizeExtension::dh(10, 8)), side, px(SizeExtension::dh(24, 20)));
        english->setFont(style::englishFont(SizeExtension::dr(17, 17), QFont::Medium));
        translation->setFont(style::font(SizeExtension::dr(14, 14)));
        // At least its design height; a long scored sentence makes it taller, inside the scroll.
        m_scoreArea->setMinimumHeight(px(SizeExtension::dh(200, 200)));
        m_scoreColumn->setContentsMargins(0, px(SizeExtension::h(20)), 0, 0);
        m_scoreColumn->setSpacing(px(SizeExtension::h(20)));
        m_pill->setLook(pillLook());
        // The column already keeps `side` free, so the row adds only the rest: with 65 wanted and
        // a side of 32 it gets 33.
        const int buttonSide = px(SizeExtension::dw(65, 65)) - side;
        buttonRow->setContentsMargins(buttonSide, 0, buttonSide, 0);
        m_recordingGif->setFixedSize(px(SizeExtension::dw(108, 57)), px(SizeExtension::dh(76, 40)));
        // Comes after the new fixed size, because the position is worked out from it.
        placeRecordingAnimation();
    });

    connect(m_recording, &ReadRecording::changed, this, [this]() { refresh(); });
    if (WordVoiceController *voices = WordVoiceController::to()) {
        voices->stopAllGif.watch(this, [this]() {
            if (WordDetailReadController *read = WordDetailReadController::to())
                read->refreshReadMyVoice(false);
            m_buttons->rewindModelVoice();
        });
    }
    // Sets the first state, with neither score nor animation showing before a take. It uses the
    // pill, the recording and the animation without a check, so it has to come after all three are
    // made.
    refresh();
    // The score's details are made in the window's sizes: made again in a resized one.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { refresh(); });
}

SenEvaluatingView::~SenEvaluatingView() = default;

// Class 1 is green and 2 orange; any other number, 0 included, falls to red.
QColor SenEvaluatingView::scoreColour(std::int64_t colourClass)
{
    switch (colourClass) {
    case 1:
        return QColor(0x22, 0xCC, 0x77);
    case 2:
        return QColor(0xF9, 0x84, 0x3A);
    default:
        return QColor(0xEF, 0x41, 0x48);
    }
}

// Without a learner's id nothing is sent and the future fails. A reply that reports failure
// becomes a failed result, while a good one gets type 1, the type refresh() requires before it
// shows a score.
core::Future<ReadResult> SenEvaluatingView::score(const QString &file)
{
    core::UserInfoController *users = core::UserInfoController::to();
    const QString userId = users && users->user.value() ? users->user.value()->domainId.value_or(QString()) : QString();
    if (userId.isEmpty())
        return core::Future<ReadResult>::failed(core::Failure::of(QStringLiteral("no learner")));
    return WordScorer::instance().scoreSentence(file, m_sentence, userId).then(this, [](const VoiceDto &dto) {
        return dto.isFailure() ? ReadResult::failed() : ReadResult{1, dto, std::nullopt};
    });
}

// Asks for the pill's own state, so the answer also holds while the sheet itself is not on screen.
bool SenEvaluatingView::isScoreShown() const
{
    return !m_pill->isHidden();
}

QStringList SenEvaluatingView::detailTexts() const
{
    return m_detailTexts;
}

QList<QPair<QString, QColor>> SenEvaluatingView::scoredWords() const
{
    return m_words;
}

// Brings the sheet in line with the recording and may be called at any time, since it starts by
// dropping the former details and texts. A score needs both type 1 and its data; otherwise the
// pill is hidden and both lists stay empty.
void SenEvaluatingView::refresh()
{
    const ReadResult &result = m_recording->result();
    const bool shown = result.type && *result.type == 1 && result.senData;
    m_pill->setVisible(shown);
    // Hidden at once because deleteLater() leaves the widget in the column until the event loop
    // runs, and old and new details would share the room until then.
    if (m_details) {
        m_details->hide();
        m_details->deleteLater();
    }
    m_details = nullptr;
    m_detailTexts.clear();
    m_words.clear();
    if (shown) {
        const VoiceDto &dto = *result.senData;
        // A score that cannot be parsed is shown as 0.
        m_pill->setScore(read_score::parseScore(dto.score).value_or(0));
        auto *details = new QWidget;
        auto *column = new QVBoxLayout(details);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(SizeExtension::h(20)));
        auto *row = new QHBoxLayout;
        const QList<QPair<QString, QString>> values{{QStringLiteral("完整度"), dto.pronCompletion},
                                                     {QStringLiteral("准确度"), dto.pronAccuracy},
                                                     {QStringLiteral("流利度"), dto.pronFluency}};
        for (const auto &[title, value] : values) {
            // The plain form of the line, without markup: a completion of "90" is kept as
            // "完整度90分".
            m_detailTexts << title + value + QStringLiteral("分");
            auto *label = makeLabel(valueText(title, value), style::font(SizeExtension::dr(14, 14)), kScoreBlue);
            label->setTextFormat(Qt::RichText);
            row->addWidget(label, 1);
        }
        column->addLayout(row);
        QString html;
        for (const auto &word : dto.textScoreList) {
            const QColor colour = scoreColour(word.wordsColorType);
            // The list keeps the bare word and its class colour. The label adds a space, which
            // lets the line wrap between words, and uses the colour's text shade.
            m_words.append({word.words, colour});
            html += colouredSpan(word.words + QLatin1Char(' '), core::widget_colors::scoreTextColour(colour));
        }
        auto *words = makeLabel(html, style::englishFont(SizeExtension::dr(20, 20)), style::kTextDark, Qt::AlignCenter, true);
        words->setObjectName(QStringLiteral("scoredWords"));
        words->setTextFormat(Qt::RichText);
        column->addWidget(words);
        // Index 1 lies between the pill and the stretch, so the details sit right below the pill.
        m_scoreColumn->insertWidget(1, details);
        m_details = details;
    }
    m_recordingGif->setVisible(m_recording->isRecording());
    if (m_recording->isRecording()) {
        m_recordingGif->startLooping();
        // Brought to the front because it overlaps its siblings, the scroll area and the buttons.
        m_recordingGif->raise();
    } else {
        m_recordingGif->resetToFirstFrame();
    }
}

// The animation's place depends on the size of the sheet, and no layout moves it.
void SenEvaluatingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRecordingAnimation();
}

// Centres the animation and then lifts it. In a sheet of 400 by 600 with an animation of 108 by 76
// and a lift of 80, x is 146 and y is 262 - 80 = 182.
void SenEvaluatingView::placeRecordingAnimation()
{
    const QSize size = m_recordingGif->size();
    m_recordingGif->move((width() - size.width()) / 2, (height() - size.height()) / 2 - px(SizeExtension::dh(80, 30)));
}

} // namespace wordstudy
