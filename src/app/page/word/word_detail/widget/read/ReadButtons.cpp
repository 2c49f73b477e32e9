/*
 * Shows three captioned buttons in a row and turns taps into calls on the recording and the voice
 * player. RecordButton knows just the pointer and its own look; ReadButtons passes its signals on
 * to the ReadRecording it was given. The looks follow the state: refresh() runs when the recording
 * reports a change or the read controller's readMyVoice flag changes, so the tap methods do not
 * set the icons themselves. The recording is held by plain pointer and must stay alive while the
 * row is in use.
 */
#include "page/word/word_detail/widget/read/ReadButtons.h"

#include "common/utils/PermissionManager.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "widget/AssetIconView.h"
#include "widget/dialog/word/WordDialogParts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kPlayingGif = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
const QString kRecordIcon = QStringLiteral("assets/svg/wordDetail/other/click_voice.svg");
const QString kStopIcon = QStringLiteral("assets/svg/wordDetail/other/click_stop.svg");
const QString kMyVoiceIcon = QStringLiteral("assets/svg/wordDetail/other/my_voice.svg");
const QString kMyStopIcon = QStringLiteral("assets/svg/wordDetail/other/my_stop.svg");
const QColor kLabelGrey(0x77, 0x77, 0x77);

// The model voice's box: black at 2 %.
class SoftBox : public QWidget {
public:
    explicit SoftBox(QWidget *child)
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(child, 0, Qt::AlignCenter);
        core::followScreen(this, [layout]() {
            const int pad = px(SizeExtension::dr(12, 10));
            layout->setContentsMargins(pad, pad, pad, pad);
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The alpha counts to 255, so 5 / 255 gives the 2 %.
        painter.setBrush(QColor(0, 0, 0, 5));
        // Radii of half the width and half the height turn the rectangle into an ellipse, and into
        // a circle when the box is square.
        painter.drawRoundedRect(QRectF(rect()), width() / 2.0, height() / 2.0);
    }
};

// Puts a caption under `top` and returns the pair as one widget, so a tap handler on it covers
// icon and text alike. The column has no parent until the caller adds it to a layout.
QWidget *labelled(QWidget *top, const QString &text, QLabel **label = nullptr)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top, 0, Qt::AlignHCenter);
    QLabel *caption = makeLabel(text, style::font(SizeExtension::dr(14, 12)), kLabelGrey);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    core::followScreen(column, [layout, caption]() {
        layout->setSpacing(px(SizeExtension::dh(8, 6)));
        caption->setFont(style::font(SizeExtension::dr(14, 12)));
    });
    if (label)
        *label = caption;
    return column;
}

} // namespace

RecordButton::RecordButton(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const double side = SizeExtension::dr(64, 56);
    m_icon = new core::AssetIconView(kRecordIcon, QSizeF(side, side));
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_label = makeLabel(kStartRecordText, style::font(SizeExtension::dr(14, 12)), kLabelGrey);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    setCursor(Qt::PointingHandCursor);
    // The button lives across turns of the window, also while a take runs.
    core::followScreen(this, [this, layout]() {
        layout->setSpacing(px(SizeExtension::dh(8, 6)));
        const double side = SizeExtension::dr(64, 56);
        m_icon->setIconSize(QSizeF(side, side));
        m_label->setFont(style::font(SizeExtension::dr(14, 12)));
    });
}

void RecordButton::setRecording(bool recording)
{
    // Changes the look alone; starting and stopping the take is up to whoever receives tapped().
    m_recording = recording;
    m_icon->setAssetPath(recording ? kStopIcon : kRecordIcon);
    m_label->setText(recording ? kStopRecordText : kStartRecordText);
}

void RecordButton::mousePressEvent(QMouseEvent *event)
{
    // Each press starts with a clean slate. A press of another button clears m_pressed, so the
    // release that follows is no tap.
    m_pressed = event->button() == Qt::LeftButton;
    m_left = false;
}

void RecordButton::mouseMoveEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the pressed widget after the pointer has left it, which is how
    // leaving the button is noticed here.
    if (!m_pressed)
        return;
    const bool outside = !rect().contains(event->position().toPoint());
    // m_left stays set for the rest of the press, while the signal carries the present position.
    // Sliding out and back in sends true and then false, so the mark on the take is lifted, yet
    // the release is still no tap.
    m_left = m_left || outside;
    emit pressMoved(outside);
}

void RecordButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = std::exchange(m_pressed, false);
    // A press that slid off the button is not a tap, wherever it ends.
    if (wasPressed && !m_left && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

ReadButtons::ReadButtons(ReadRecording *recording, std::function<QString()> modelVoice, std::function<qint64()> wordId,
                         QWidget *parent)
    : QWidget(parent), m_recording(recording), m_modelVoice(std::move(modelVoice)), m_wordId(std::move(wordId))
{
    auto *row = new QHBoxLayout(this);
    // The address and the word id are passed in as functions and called at the tap, so one row
    // serves whichever word is current then.
    m_modelGif = new interaction::PlayingAnimation(kPlayingGif, SizeExtension::dr(26, 24));
    auto *standard = labelled(new SoftBox(m_modelGif), kStandardVoiceText);
    onTap(standard, [this]() { tapStandard(); });
    // The icons differ in height; aligning the three columns at the bottom puts their captions on
    // one line.
    row->addWidget(standard, 0, Qt::AlignBottom);
    row->addStretch();
    m_record = new RecordButton;
    connect(m_record, &RecordButton::tapped, this, [this]() { tapRecord(); });
    // Sliding off just marks the take; ReadRecording::stop() acts on the mark, and start() clears
    // it.
    connect(m_record, &RecordButton::pressMoved, this, [this](bool outside) { m_recording->setCancel(outside); });
    row->addWidget(m_record, 0, Qt::AlignBottom);
    row->addStretch();
    const double side2 = SizeExtension::dr(50, 48);
    m_myIcon = new core::AssetIconView(kMyVoiceIcon, QSizeF(side2, side2));
    auto *mine = labelled(m_myIcon, kMyVoiceText);
    onTap(mine, [this]() { tapMyVoice(); });
    row->addWidget(mine, 0, Qt::AlignBottom);

    core::followScreen(this, [this, row]() {
        const int side = px(SizeExtension::dw(24, 24));
        row->setContentsMargins(side, 0, side, 0);
        const int model = px(SizeExtension::dr(26, 24));
        m_modelGif->setFixedSize(model, model);
        const double mine = SizeExtension::dr(50, 48);
        m_myIcon->setIconSize(QSizeF(mine, mine));
    });

    connect(m_recording, &ReadRecording::changed, this, [this]() { refresh(); });
    if (WordDetailReadController *read = WordDetailReadController::to())
        read->readMyVoice.watch(this, [this]() { refresh(); });
    refresh();
}

void ReadButtons::refresh()
{
    m_record->setRecording(m_recording->isRecording());
    m_myIcon->setAssetPath(myVoiceIcon());
}

QString ReadButtons::myVoiceIcon() const
{
    // Without a read controller the button keeps its idle icon.
    WordDetailReadController *read = WordDetailReadController::to();
    return read && read->readMyVoice.value() ? kMyStopIcon : kMyVoiceIcon;
}

void ReadButtons::tapStandard()
{
    if (m_recording->isRecording())
        return;
    // Lowering the flag first lets its watch put the learner's voice icon back before the model
    // voice plays.
    if (WordDetailReadController *read = WordDetailReadController::to())
        read->refreshReadMyVoice(false);
    const QString url = m_modelVoice();
    if (LearnUtil::isWebUrl(url))
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, url);
    m_modelGif->startLooping();
}

void ReadButtons::tapRecord()
{
    if (m_recording->isRecording()) {
        m_recording->stop();
        return;
    }
    // The permission answer arrives later, and another tap may have started a take by then, so the
    // recording state is tested again before starting.
    core::PermissionManager::requestMicrophonePermission().then(this, [this](bool allowed) {
        if (allowed && !m_recording->isRecording())
            m_recording->start(m_wordId());
    });
}

void ReadButtons::tapMyVoice()
{
    if (m_recording->isRecording())
        return;
    // The path is empty before the first take and after a discarded one, and a remembered file may
    // have been removed, so both are checked.
    const QString file = m_recording->filePath();
    if (file.isEmpty() || !QFile::exists(file)) {
        core::showToast(kNoRecordingText);
        return;
    }
    // The learner's voice takes over from the model voice, so the model's animation goes back to
    // its first frame, and raising the flag switches the icon through its watch.
    rewindModelVoice();
    if (WordDetailReadController *read = WordDetailReadController::to())
        read->refreshReadMyVoice(true);
    TxVoiceUtils::instance().playFilePath(file);
}

void ReadButtons::rewindModelVoice()
{
    // Touches the animation alone; it does not stop a sound.
    m_modelGif->resetToFirstFrame();
}

bool ReadButtons::isModelVoicePlaying() const
{
    // The answer comes from the animation, not from the player, so it holds as long as whoever
    // hears the sound end calls rewindModelVoice().
    return m_modelGif->isLooping();
}

} // namespace wordstudy
