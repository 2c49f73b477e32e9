#pragma once

// The write step: the learner types the hidden word into one large field over its meanings.
// Enter or the check button judges it (500 ms after the last request): right turns the text
// blue with a success sound and tells the page the step is done; wrong turns it orange-red with
// a failure sound. "提示" in the keyboard toolbar shows the word briefly. The field holds the
// keyboard focus only while the write step is current and not held back by a sheet.

#include <QPointer>
#include <QWidget>

namespace interaction {
class CustomKeyboardTextField;
class FocusNode;
class TextEditingController;
}

namespace wordstudy {

class SightGate;

class WriteView : public QWidget {
    Q_OBJECT
public:
    explicit WriteView(qint64 firstWordsBasicId, QWidget *parent = nullptr);
    ~WriteView() override;

    // Case, spaces and full-width punctuation do not matter; every other character does.
    static bool isInputInOrderStrict(const QString &input, const QString &word);
    static constexpr int kJudgeDebounceMs = 500;

    // Parts and state, for tests.
    interaction::CustomKeyboardTextField *field() const;
    interaction::TextEditingController *textController() const { return m_text; }
    QColor inputColour() const;
    void submit();
    void tapOutside();
    void tapClear();

private:
    void build();
    void refresh();
    void refreshInput();
    void judgeInputWord();
    void requestInputFocus();
    void dropFocus();
    void handleFocusChange();
    QWidget *buildCheckButton(QWidget *context);
    QWidget *buildMeanings();

    SightGate *m_gate;
    qint64 m_firstWordsBasicId;
    bool m_landscape = true;
    // The colour the field's style sheet was last given, so an unchanged one is not set again.
    QColor m_styledColour;
    interaction::TextEditingController *m_text;
    interaction::FocusNode *m_focus;
    interaction::FocusNode *m_inputFocus;
    QPointer<QWidget> m_body;
    QPointer<interaction::CustomKeyboardTextField> m_field;
    QPointer<QWidget> m_meanings;
};

} // namespace wordstudy
