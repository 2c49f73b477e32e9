#pragma once

// The learn step's word card: the word whole, or split into its phonics parts (one box) or
// its syllables (a box each), coloured as the server says. Started by the learn step's voice
// command, it plays the word, then each part (a phoneme sound while the part blinks, or each
// syllable's recording while it is highlighted), then the word again; it moves on only when a
// sound of its own ends. Taps play the word, one syllable, or the word with the box
// highlighted; the split and back-to-word buttons switch the presentation.

#include "core/async/Future.h"
#include "page/word/word_detail/bean/WordDetailStates.h"
#include "page/word/word_detail/widget/learn/LearnUtil.h"
#include "widget/AssetIconView.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;

namespace wordstudy {

class PhonicsBox;

class LearnTopWordView : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { whole, phonicsBox, syllables };

    explicit LearnTopWordView(QWidget *parent = nullptr);
    ~LearnTopWordView() override;

    // The word now studied; the card configures itself when its id changes.
    void setBean(const WordDetailBean &bean);

    // State and parts, for tests.
    Presentation presentation() const { return m_presentation; }
    int phonicsIndex() const { return m_phonicsIndex; }
    int syllableIndex() const { return m_syllableIndex; }
    bool phonicsBoxHighlighted() const { return m_phonicsBoxHighlighted == 1; }
    int pageRequest() const { return m_pageRequest; }
    core::AssetIconButton *splitButton() const { return m_splitButton; }
    core::AssetIconButton *backButton() const { return m_backButton; }
    QList<QWidget *> syllableBoxes() const { return m_syllableBoxes; }
    QWidget *phonicsBoxWidget() const;
    QWidget *wordLabel() const { return m_wordLabel; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The opacity a phonics part is heading for.
    double partOpacityTarget(int index) const;

    void tapWord();
    void tapSplit();
    void tapBack();
    void tapPhonicsBox();
    void tapSyllable(int index);

private:
    // Presentation 1 (whole) or 2 (split) for the present request and the study settings.
    core::Future<int> calcPageType();
    void pageShow();
    void rebuild();
    Presentation choosePresentation() const;
    bool isSinglePart() const;
    int syllableCount() const;
    int phonicsPartCount() const;
    QWidget *buildWhole();
    QWidget *buildPhonicsBox();
    QWidget *buildSyllables();
    QWidget *buildButton(bool split);

    void playAllVideo();
    void playStopVideo();
    void onSoundEnded(WordVoiceType type);
    void nextPhonicsStep();
    void nextSyllableStep();
    void restartBlink();
    void resetBlink();
    void playWord(WordVoiceType tag);

    std::optional<WordDetailBean> m_bean;
    qint64 m_shownWordId = 0;
    bool m_firstBuildOfWord = false;
    int m_syllableIndex = -1;
    int m_phonicsIndex = -1;
    int m_lastTapKind = 0;
    int m_phonicsBoxHighlighted = -1;
    int m_pageRequest = 0;
    double m_wordFontSize;
    QVariantAnimation *m_blink;
    Presentation m_presentation = Presentation::whole;
    bool m_remake = false; // the next rebuild makes the row anew (new sizes)
    // Whether the whole word's row was built without the split button.
    bool m_wholeRowSingle = false;

    QScrollArea *m_scroll;
    QPointer<QWidget> m_row;
    QPointer<PhonicsBox> m_phonicsBox;
    QPointer<QWidget> m_wordLabel;
    QPointer<core::AssetIconButton> m_splitButton;
    QPointer<core::AssetIconButton> m_backButton;
    QList<QWidget *> m_syllableBoxes;
};

} // namespace wordstudy
