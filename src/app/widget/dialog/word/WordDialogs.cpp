/*
 * Builds the popup for a looked-up word, or for one video, and pushes it as a route over the
 * dimmed page. showWordDialog picks the dialog and its frame, pushFramed wraps both in a barrier,
 * and the returned future settles when that barrier is destroyed. A word dialog silences the
 * shared voice player, builds its rows from the word data, then subscribes to player events: taps
 * start sounds, and events drive the example's wave. The player is shared through TxVoiceUtils, so
 * the destructor unsubscribes, stops it and releases its sources.
 */
#include "WordDialogs.h"

#include "AddWordToNoteDialog.h"
#include "WordDialogParts.h"
#include "common/audio/TxVoiceUtils.h"
#include "common/audio/VideoPlayerController.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/media/VideoPlayerViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace interaction {

namespace {

using core::SizeExtension;
using model::click_word_detail::WordClickData;

const QColor kWordText(0x1D, 0x1D, 0x1F);
const QColor kLabelGrey(0x99, 0x99, 0x99);
const QColor kArticleMeaning(0x33, 0x33, 0x33);
const QColor kGrabHandle(0xE0, 0xE0, 0xE0);
constexpr std::int64_t kInNewWordBook = 1;

int px(double value) { return qRound(value); }

QString textOf(const model::Text &text) { return text.value_or(QString()); }

// Labels wrap, which makes a dialog's height depend on its width in preferredHeight. Text
// interaction is off so that mouse events pass through to the parent, and a tap on the sentence
// reaches the TapRow around it.
QLabel *makeLabel(const QString &text, double size, const QColor &color, int weight = QFont::Normal,
                  bool english = false)
{
    auto *label = new QLabel(text);
    label->setFont(core::widgetFont(size, weight, english));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// "n." followed directly by the meaning; a missing part is left out.
QString meaningLine(const model::click_word_detail::WordMeaningsList &meaning, bool stripBrackets)
{
    // Only the bracket characters go, not what they enclose: "n." and "[计] 词" become "n.计 词".
    QString line = textOf(meaning.wordPos) + textOf(meaning.wordMeaning);
    if (stripBrackets)
        line.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return line;
}

// A tap anywhere on the row.
class TapRow : public QWidget {
public:
    explicit TapRow(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

class GrabHandle : public QWidget {
public:
    GrabHandle() { setFixedSize(px(SizeExtension::w(32)), px(SizeExtension::h(3))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), kGrabHandle, 2);
    }
};

double insetH() { return SizeExtension::dw(28, 18); }
double insetV() { return SizeExtension::dh(28, 18); }

// Pushes `box` over the page of `context` in `frame`; settles when the route is gone.
core::Future<void> pushFramed(QWidget *context, QWidget *box, WordFrame frame, std::function<int(int)> height,
                              core::RouteType type)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    // With no navigator nothing takes over the box, which has no parent, so it is deleted here;
    // the caller gets a settled future instead of one that hangs.
    if (!navigator) {
        delete box;
        return core::Future<void>::resolved();
    }
    auto *barrier = new WordDialogBarrier(box, frame, std::move(height));
    // Closed once the dialog's view is gone: popped, or dropped with its navigator.
    core::Promise<void> closed;
    // The promise is captured by copy, because this function returns before the barrier is
    // destroyed.
    QObject::connect(barrier, &QObject::destroyed, [closed]() { closed.resolve(); });
    // Guarded, so a route builder that runs after the barrier is gone returns null instead of a
    // dangling pointer.
    QPointer<QWidget> view(barrier);
    navigator->push(new core::Route(type, core::RouteSettings{}, [view](core::Route *) -> QWidget * { return view; }));
    return closed.future();
}

} // namespace

WordDialogBase::WordDialogBase(WordClickData data, Look look, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_look(look)
{
    setObjectName(QStringLiteral("wordDialog"));
    // Whatever the shared player was still playing must not run on under the new dialog.
    media::TxVoiceUtils::instance().stopPlay();
    // Content comes first: the player events that initAudioPlayer subscribes to act on m_playing,
    // which is set during this call.
    buildContent();
    initAudioPlayer();
}

WordDialogBase::~WordDialogBase()
{
    if (m_playing)
        m_playing->resetToFirstFrame();
    auto &voice = media::TxVoiceUtils::instance();
    // The subscription number belongs to the stream it came from, so it is cancelled only if the
    // current stream is that one. The stored pointer is just compared, never dereferenced; without
    // a subscription it is null and matches no stream.
    if (voice.hasVoice() && &voice.playerEventStream() == m_subscribedStream)
        voice.playerEventStream().cancel(m_subscription);
    voice.stopPlay();
    voice.disposeAllSources();
}

void WordDialogBase::buildContent()
{
    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(px(insetH()), px(insetV()), px(insetH()), px(insetV()));
    m_column->setSpacing(px(SizeExtension::dh(15, 15)));
    if (m_look.grabHandle)
        m_column->addWidget(new GrabHandle, 0, Qt::AlignHCenter);
    m_column->addWidget(buildWordRow());
    m_column->addWidget(buildPills());
    m_column->addWidget(buildMeanings());
    // buildExample dereferences sentencesData, so this test guards it. A word with an empty
    // sentence gets no example row, and m_playing and m_example stay null.
    const bool hasExample = m_data.sentencesData && !textOf(m_data.sentencesData->wordSentence).isEmpty();
    if (m_look.showExample && hasExample)
        m_column->addWidget(buildExample());
    m_column->addWidget(buildNotebookButton());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without scrolling the content fills the dialog directly; otherwise it goes into a scroll
    // area, so a long list of meanings stays reachable when the frame caps the height.
    if (!m_look.scrolls) {
        outer->addWidget(m_content);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    core::clearScrollBackground(scroll);
    scroll->setWidget(m_content);
    // The white box shows through: setWidget made the content paint its own background.
    m_content->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

QWidget *WordDialogBase::buildWordRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeLabel(textOf(m_data.wordName), SizeExtension::dr(28, 22), kWordText, QFont::Bold, true), 1);
    if (m_look.showClose) {
        const double side = SizeExtension::dr(30, 22);
        auto *close = new core::AssetIconButton(kDialogCloseAsset, QSizeF(side, side));
        close->setObjectName(QStringLiteral("wordDialogClose"));
        connect(close, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
        layout->addWidget(close, 0, Qt::AlignTop);
        m_close = close;
    }
    return row;
}

QWidget *WordDialogBase::buildPills()
{
    // A missing phonetic still leaves a pill, reading just "英" with spaces; with "/wɜːd/" the
    // label is "英 /wɜːd/ ".
    m_uk = new PhoneticPill(QStringLiteral("英 ") + textOf(m_data.wordSymbolEn) + QLatin1Char(' '));
    m_us = new PhoneticPill(QStringLiteral("美 ") + textOf(m_data.wordSymbolUs) + QLatin1Char(' '));
    connect(m_uk, &PhoneticPill::tapped, this, [this]() { playWordVoice(m_data.wordVoiceEn); });
    connect(m_us, &PhoneticPill::tapped, this, [this]() { playWordVoice(m_data.wordVoiceUs); });
    auto *row = new QWidget;
    if (m_look.article) {
        // A wrapping row: on a narrow dialog the US pill moves to a second line.
        auto *flow = new core::FlowLayout(px(SizeExtension::dw(11, 11)), px(SizeExtension::dh(10, 10)), row);
        flow->setContentsMargins(0, 0, 0, 0);
        auto *spacer = new QWidget;
        spacer->setFixedSize(px(SizeExtension::dw(15, 15)), 1);
        flow->addWidget(m_uk);
        flow->addWidget(spacer);
        flow->addWidget(m_us);
        return row;
    }
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(15, 15)));
    layout->addWidget(m_uk);
    layout->addWidget(m_us);
    layout->addStretch();
    return row;
}

QWidget *WordDialogBase::buildMeanings()
{
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(4, 4)));
    const auto size = m_look.article ? SizeExtension::dr(16, 14) : SizeExtension::dr(18, 14);
    const QColor colour = m_look.article ? kArticleMeaning : kWordText;
    if (m_data.wordMeaningsList) {
        for (const auto &meaning : *m_data.wordMeaningsList) {
            auto *label = makeLabel(meaningLine(meaning, m_look.article), size, colour, QFont::Normal, m_look.article);
            m_meanings.append(label);
            column->addWidget(label);
        }
    }
    // The article look stops here; the other one puts a grey caption to the left of the lines,
    // aligned with the top.
    if (m_look.article)
        return lines;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(15, 15)));
    layout->addWidget(makeLabel(kMeaningLabel, SizeExtension::dr(15, 13), kLabelGrey), 0, Qt::AlignTop);
    layout->addWidget(lines, 1);
    return row;
}

// Needs m_data.sentencesData, which buildContent checks. This is the one place that sets
// m_playing, so code that can run without an example tests it for null.
QWidget *WordDialogBase::buildExample()
{
    const auto &sentence = *m_data.sentencesData;
    auto *row = new TapRow([this]() { playSentence(); });
    row->setObjectName(QStringLiteral("wordDialogExample"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(8, 6)));
    m_playing = new PlayingAnimation(kPlayingAsset, m_look.article ? SizeExtension::dr(28, 18) : SizeExtension::dr(23, 18));
    layout->addWidget(m_playing, 0, Qt::AlignTop);
    const double size = m_look.article ? SizeExtension::dr(16, 16) : SizeExtension::dr(16, 14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(px(SizeExtension::dh(4, 4)));
    texts->addWidget(makeLabel(textOf(sentence.wordSentence), size, kWordText, QFont::Normal, true));
    if (m_look.article && !textOf(sentence.sentenceMeaning).isEmpty())
        texts->addWidget(makeLabel(textOf(sentence.sentenceMeaning), size, kWordText));
    layout->addLayout(texts, 1);
    m_example = row;
    return row;
}

QWidget *WordDialogBase::buildNotebookButton()
{
    m_notebook = new GradientButton(notebookText());
    connect(m_notebook, &GradientButton::clicked, this, [this]() { openNotebookSheet(); });
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    const int margin = px(SizeExtension::dw(30, 30));
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->addWidget(m_notebook);
    return row;
}

QString WordDialogBase::notebookText() const
{
    // Status 1 means the word is collected and the button offers removal; another number or a
    // missing status offers adding.
    const bool collected = m_data.newWordStatus && m_data.newWordStatus->toInt() == kInNewWordBook;
    return collected ? kRemoveFromNotebookText : kAddToNotebookText;
}

void WordDialogBase::applyNotebookResult(bool stillCollected)
{
    // The status goes in first, as notebookText() derives the button's text from it: true stores 1
    // and the button reads "取消生词".
    m_data.newWordStatus = model::JsonNumber(stillCollected ? 1 : 0);
    m_notebook->setText(notebookText());
}

void WordDialogBase::openNotebookSheet()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The sheet may answer after this dialog is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<WordDialogBase> self(this);
    AddWordToNoteDialog::show(this, m_data.wordsBasicId.value_or(0), textOf(m_data.wordName), [self](bool stillCollected) {
        if (self)
            self->applyNotebookResult(stillCollected);
    });
}

void WordDialogBase::initAudioPlayer()
{
    // initVoice answers through a future, so the stream is fetched in the callback, once
    // initialisation has succeeded. Its address and the subscription number are kept together for
    // the destructor; on failure both keep their initial values.
    auto &voice = media::TxVoiceUtils::instance();
    // Without a player the dialog still works; only the example's wave does not follow it.
    voice.initVoice()
        .then(this,
              [this]() {
                  auto &stream = media::TxVoiceUtils::instance().playerEventStream();
                  m_subscribedStream = &stream;
                  m_subscription = stream.listen(this, [this](const QVariantMap &event) { onPlayerEvent(event); });
              })
        .onFailed(this, [](const core::Failure &) {});
}

void WordDialogBase::onPlayerEvent(const QVariantMap &event)
{
    if (!m_playing)
        return;
    const int code = media::player_event::codeOf(event);
    // The tag tells whether the sentence was started. After a pill tap on a fresh dialog it is
    // empty and the wave rests; after a tap on the example the wave loops until kEnded rewinds it
    // and clears the tag.
    if (code == media::player_event::kPlaying && m_playTag == kSentencePlayTag) {
        m_playing->startLooping();
    } else if (code == media::player_event::kEnded) {
        m_playing->resetToFirstFrame();
        m_playTag.clear();
    }
}

void WordDialogBase::playWordVoice(const model::Text &url)
{
    if (!url || url->isEmpty())
        return;
    media::TxVoiceUtils::instance().playNetUrl(*url);
}

// Called from the example row alone, so sentencesData and m_playing are set. The wave starts at
// once instead of waiting for a player event.
void WordDialogBase::playSentence()
{
    media::TxVoiceUtils::instance().playNetUrl(textOf(m_data.sentencesData->sentencesVoiceEn));
    m_playTag = kSentencePlayTag;
    m_playing->startLooping();
}

int WordDialogBase::preferredHeight(int width) const
{
    // Measures the content, not the dialog, since a scroll area's own hint would not give the full
    // height. If the layout gives no positive height for the width, the size hint stands in.
    const int height = m_content->layout()->totalHeightForWidth(width);
    return height > 0 ? height : m_content->sizeHint().height();
}

QStringList WordDialogBase::meaningLines() const
{
    QStringList lines;
    for (const QLabel *label : m_meanings)
        lines << label->text();
    return lines;
}

void WordDialogBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double radius = SizeExtension::dr(30, 20);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, radius);
}

CustomDialogWord::CustomDialogWord(WordClickData data, QWidget *parent) : WordDialogBase(std::move(data), Look{}, parent)
{
}

// Look is filled by position: article, showClose, showExample, grabHandle, scrolls. For center
// that gives true, true, true, false, true; for bottom true, false, false, true, false. The zero
// timer fires once control is back in the event loop, after showWordDialog has pushed the dialog,
// and is dropped if the dialog is deleted first. The parameter data is already moved from, hence
// this->data().
ArticleDialogWord::ArticleDialogWord(WordClickData data, WordDialogDirection direction, QWidget *parent)
    : WordDialogBase(std::move(data),
                     Look{true, direction == WordDialogDirection::center, direction == WordDialogDirection::center,
                          direction == WordDialogDirection::bottom, direction == WordDialogDirection::center},
                     parent),
      m_direction(direction)
{
    // The UK voice starts by itself once the dialog is on screen.
    QTimer::singleShot(0, this, [this]() { playWordVoice(this->data().wordVoiceEn); });
}

CustomDialogVideo::CustomDialogVideo(QString videoUrl, QWidget *parent) : QWidget(parent), m_videoUrl(std::move(videoUrl))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The player shows its own spinner until the video is ready.
    layout->addWidget(new media::DesktopVideoPlayer(m_videoUrl, std::nullopt), 0, Qt::AlignCenter);
}

// There is no position test here, unlike in TapRow: a release that reaches this widget closes the
// route wherever it lands.
void CustomDialogVideo::mouseReleaseEvent(QMouseEvent *)
{
    core::RouteUtils::pop(this);
}

core::Future<void> CustomDialogVideo::show(QWidget *context, const QString &videoUrl)
{
    // The same value serves as minimum, maximum and preferred height, so the box keeps it whatever
    // its width.
    const int height = px(SizeExtension::dh(400, 212));
    return pushFramed(context, new CustomDialogVideo(videoUrl), WordFrame{false, {}, height, height},
                      [height](int) { return height; }, core::RouteType::dialog);
}

core::Future<void> showWordDialog(QWidget *context, const WordClickData &data, WordDialogType type,
                                  WordDialogDirection direction)
{
    // Direction outranks type for the route and the frame: a non-article dialog shown at the
    // bottom gets the sheet's height limits but keeps its own look.
    const bool bottom = direction == WordDialogDirection::bottom;
    WordDialogBase *dialog = type == WordDialogType::article
                                 ? static_cast<WordDialogBase *>(new ArticleDialogWord(data, direction))
                                 : new CustomDialogWord(data);
    WordFrame frame;
    if (bottom) {
        frame = WordFrame{true, {}, px(SizeExtension::h(300)), px(SizeExtension::h(500))};
    } else if (type == WordDialogType::article) {
        const int inset = px(SizeExtension::dw(20, 20));
        frame = WordFrame{false, QMargins(inset, inset, inset, inset), px(SizeExtension::h(300)), px(SizeExtension::h(600))};
    } else {
        // The two zeros in this frame lift the height limits, so the box can be as tall as its
        // content asks.
        const int margin = px(SizeExtension::dw(40, 15));
        frame = WordFrame{false, QMargins(margin, 0, margin, 0), 0, 0};
    }
    // The barrier keeps the height callback, which may be asked when the box is already gone; it
    // then answers 0.
    QPointer<WordDialogBase> box(dialog);
    return pushFramed(context, dialog, frame,
                      [box](int width) { return box ? box->preferredHeight(width) : 0; },
                      bottom ? core::RouteType::modalBottomSheet : core::RouteType::dialog);
}

// Has to run before WordClick shows a word, as nothing else here hands it showWordDialog.
void installWordDialogs()
{
    WordClick::setDialogPresenter(&showWordDialog);
}

} // namespace interaction
