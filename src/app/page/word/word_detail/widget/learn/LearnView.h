#pragma once

// The learn step: the word card, the phonetic row, the notebook button "生词" (portrait), the
// meanings, the phonics and IPA panel, the example sentences and, in landscape, the word's
// picture. It never completes by itself; its only message is a sentence to evaluate.

#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <QLabel>

class QBoxLayout;

namespace core {
class AssetIconView;
}

namespace wordstudy {

class LearnPhoneticView;
class LearnSenView;
class LearnTopWordView;
class PhoneticView;

inline const QString kNewWordButtonText = QStringLiteral("生词");
inline const QString kSentenceHeading = QStringLiteral("例句学习");

class LearnView : public QWidget {
    Q_OBJECT
public:
    // Opens the add-to-notebook sheet for a word: `onResult` gets whether the word is in some
    // notebook afterwards, `onClosed` runs when the sheet has gone. Tests install their own.
    using NotebookSheetOpener = std::function<void(QWidget *context, qint64 wordId, const QString &wordName,
                                                   std::function<void(bool)> onResult, std::function<void()> onClosed)>;
    static void setNotebookSheetOpener(NotebookSheetOpener opener);

    LearnView(qint64 firstWordsBasicId, const WordDetailParam &param, QWidget *parent = nullptr);

    const WordDetailParam &param() const { return m_param; }

    // Parts, for tests.
    LearnTopWordView *wordCard() const { return m_card; }
    LearnPhoneticView *phonicsPanel() const { return m_panel; }
    LearnSenView *sentences() const { return m_sentences; }
    PhoneticView *phoneticRow() const { return m_phonetic; }
    QWidget *notebookButton() const { return m_notebookButton; }
    QString notebookIcon() const;
    // The word's picture (landscape), while the word has one.
    QWidget *picture() const;
    QLabel *sentenceHeading() const { return m_heading; }
    void tapNotebook();

private:
    // Lays the step out for the window's orientation, once per orientation.
    void build();
    // Takes the current word into the laid-out step.
    void refresh();
    void showWord();
    void showMeanings();
    void showPicture();
    QWidget *buildMeanings();
    QWidget *buildNotebookButton(bool visible);
    void clearWriteKeyboardFocus();

    qint64 m_firstWordsBasicId;
    WordDetailParam m_param;
    std::optional<WordDetailBean> m_bean;
    bool m_landscape = true;
    LearnTopWordView *m_card;
    LearnPhoneticView *m_panel;
    LearnSenView *m_sentences;
    PhoneticView *m_phonetic;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_meanings;
    QPointer<QWidget> m_meaningsContent;
    QList<QLabel *> m_meaningLabels;
    QPointer<QBoxLayout> m_pictureColumn;
    QPointer<QWidget> m_sentenceSlot;
    QPointer<QWidget> m_noSentences;
    QPointer<QWidget> m_notebookButton;
    QPointer<core::AssetIconView> m_notebookIcon;
    QPointer<QWidget> m_picture;
    QPointer<QLabel> m_heading;
};

} // namespace wordstudy
