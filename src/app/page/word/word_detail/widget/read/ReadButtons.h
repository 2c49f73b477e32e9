#pragma once

// The button row of the read step and of the sentence sheet: "标准发音" plays the model voice,
// the record button starts and stops a take (a press that slides off the button marks the
// take for discarding), "我的发音" plays the learner's own take. Both other buttons do nothing
// while a take runs.

#include <QWidget>

#include <functional>

class QLabel;

namespace core {
class AssetIconView;
}
namespace interaction {
class PlayingAnimation;
}

namespace wordstudy {

class ReadRecording;

inline const QString kStandardVoiceText = QStringLiteral("标准发音");
inline const QString kMyVoiceText = QStringLiteral("我的发音");
inline const QString kStartRecordText = QStringLiteral("点击录音");
inline const QString kStopRecordText = QStringLiteral("点击结束");

// The record button: a tap toggles, a press that leaves the button marks the take.
class RecordButton : public QWidget {
    Q_OBJECT
public:
    explicit RecordButton(QWidget *parent = nullptr);
    void setRecording(bool recording);
    bool isRecordingLook() const { return m_recording; }

signals:
    void tapped();
    // While pressed: whether the pointer is outside the button now.
    void pressMoved(bool outside);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    core::AssetIconView *m_icon;
    QLabel *m_label;
    bool m_recording = false;
    bool m_pressed = false;
    bool m_left = false;
};

class ReadButtons : public QWidget {
    Q_OBJECT
public:
    // `modelVoice`: the address of the model voice; `wordId`: the word a take belongs to.
    // The row follows the window it is in, also after a turn.
    ReadButtons(ReadRecording *recording, std::function<QString()> modelVoice, std::function<qint64()> wordId,
                QWidget *parent = nullptr);

    void tapStandard();
    void tapRecord();
    void tapMyVoice();
    // The model voice's animation stops (the end of a sound, a reset).
    void rewindModelVoice();
    bool isModelVoicePlaying() const;
    RecordButton *recordButton() const { return m_record; }
    QString myVoiceIcon() const;

private:
    void refresh();

    ReadRecording *m_recording;
    std::function<QString()> m_modelVoice;
    std::function<qint64()> m_wordId;
    interaction::PlayingAnimation *m_modelGif;
    RecordButton *m_record;
    core::AssetIconView *m_myIcon;
};

} // namespace wordstudy
