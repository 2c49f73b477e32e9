#pragma once

// The spell step: empty slots for the word's pieces, the phonetic row and the shuffled piece
// tiles. Each tile goes into the current slot and is judged at once; a full right row shows
// the "perfect" badge, a full row with a mistake starts over after a second.

#include "page/word/word_detail/widget/spell/SpellExercise.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace core {
class AssetIconView;
class FlowLayout;
}

namespace wordstudy {

class SightGate;

class SpellAllView : public QWidget {
    Q_OBJECT
public:
    SpellAllView(qint64 firstWordsBasicId, bool landscape, SpellExercise *exercise, QWidget *parent = nullptr);

    SpellExercise *exercise() const { return m_exercise; }
    void setBean(const WordDetailBean &bean);

    QList<QWidget *> slotViews() const { return m_slotViews; }
    QList<QWidget *> tileViews() const { return m_tileViews; }
    bool isBadgeShown() const;
    QLabel *emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeBadge();

    SightGate *m_gate;
    qint64 m_firstWordsBasicId;
    bool m_landscape;
    SpellExercise *m_exercise;
    QWidget *m_slotsArea;
    QWidget *m_tilesArea;
    core::FlowLayout *m_slotRow;
    core::FlowLayout *m_tileRow;
    QWidget *m_phonetic;
    QLabel *m_empty;
    core::AssetIconView *m_badge;
    QList<QWidget *> m_slotViews;
    QList<QWidget *> m_tileViews;
};

class SpellView : public QWidget {
    Q_OBJECT
public:
    explicit SpellView(qint64 firstWordsBasicId, QWidget *parent = nullptr);

    SpellAllView *allView() const { return m_all; }

private:
    void build();
    void refresh();

    qint64 m_firstWordsBasicId;
    bool m_landscape = true;
    SpellExercise *m_exercise = nullptr;
    QPointer<QWidget> m_body;
    QPointer<SpellAllView> m_all;
};

} // namespace wordstudy
