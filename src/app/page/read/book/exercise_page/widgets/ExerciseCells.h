#pragma once

// The sentence cards of the four exercises, one per sentence of the chapter. A tap on a card
// that no control inside takes removes the keyboard focus of the page.

#include "common/repository/model/CatalogueDetailData.h"
#include "page/read/book/exercise_page/helpers/BaseWordHelper.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace reader {

class ConfettiWidget;
class TypingWordsHelper;
class SelectedWordsToSpaceHelper;
class OfflineDictationHelper;
class WordsOnlineDictationEntity;

class WordCellBase : public QWidget {
    Q_OBJECT
public:
    WordCellBase(BaseWordHelper *helper, int index, int count, QWidget *parent = nullptr);
    int index() const { return m_index; }
    BaseWordHelper *helper() const { return m_helper; }
    const SentenceEntity *sentence() const;

protected:
    // The card's content, built again by rebuild().
    virtual QWidget *buildChild() = 0;
    void rebuild();
    QWidget *header(const QColor &numberColour, const QColor &totalColour, QWidget *toggle);
    QWidget *progressBar();
    QWidget *textCover(core::Observable<EnglishShowStatus> &status);
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QPointer<BaseWordHelper> m_helper;
    int m_index;
    int m_count;
    QPointer<QWidget> m_content;
    ConfettiWidget *m_confetti = nullptr;
    QVBoxLayout *m_frame;
};

// One answer box of a typing card: the field, its underline and status colour, its hint.
class AnswerBox : public QWidget {
    Q_OBJECT
public:
    AnswerBox(TypingWordsHelper *helper, WordsOnlineDictationEntity *entity, bool autofocus, double cursorHeight,
              QWidget *parent = nullptr);
    WordsOnlineDictationEntity *entity() const { return m_entity; }
    QWidget *field() const { return m_field; }
    bool hintShown() const;

private:
    void restyle();
    QPointer<TypingWordsHelper> m_helper;
    QPointer<WordsOnlineDictationEntity> m_entity;
    QWidget *m_field;
    QWidget *m_hint = nullptr;
};

// Whole-sentence dictation ("键盘填词") and marked-word dictation ("在线听写").
class TypingCellWidget : public WordCellBase {
    Q_OBJECT
public:
    // `marked`: the marked-word layout (translation above the sentence, no quick-key row).
    TypingCellWidget(TypingWordsHelper *helper, int index, int count, bool marked, QWidget *parent = nullptr);
    QList<AnswerBox *> boxes() const;

protected:
    QWidget *buildChild() override;

private:
    bool m_marked;
};

class OnlineDictationCellWidget : public TypingCellWidget {
    Q_OBJECT
public:
    OnlineDictationCellWidget(TypingWordsHelper *helper, int index, int count, QWidget *parent = nullptr)
        : TypingCellWidget(helper, index, count, false, parent)
    {
    }
};

class KeyboardInputSpaceCellWidget : public TypingCellWidget {
    Q_OBJECT
public:
    KeyboardInputSpaceCellWidget(TypingWordsHelper *helper, int index, int count, QWidget *parent = nullptr)
        : TypingCellWidget(helper, index, count, true, parent)
    {
    }
};

class OnlineSelectWordCellWidget : public WordCellBase {
    Q_OBJECT
public:
    OnlineSelectWordCellWidget(SelectedWordsToSpaceHelper *helper, int index, int count, QWidget *parent = nullptr);
    // The tiles shown now (for tests): the entity of each.
    QList<QWidget *> tiles() const;

protected:
    QWidget *buildChild() override;

private:
    bool m_builtAsCurrent = false;
};

class OfflineDictationCellWidget : public WordCellBase {
    Q_OBJECT
public:
    OfflineDictationCellWidget(OfflineDictationHelper *helper, model::catalogue_detail_data::SentenceDtoList item,
                               int index, int count, QWidget *parent = nullptr);
    bool pictureShown() const;

protected:
    QWidget *buildChild() override;

private:
    model::catalogue_detail_data::SentenceDtoList m_item;
};

} // namespace reader
