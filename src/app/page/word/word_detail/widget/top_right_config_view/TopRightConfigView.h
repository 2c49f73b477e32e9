#pragma once

// The study settings sheet: the word card's automatic reading and which steps are studied in
// which order. It keeps a working copy of the record and reports every accepted change at once
// to the page (record, change kind, restore-default flag); there is no confirm button.

#include "page/word/word_detail/bean/WordDetailSetting.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace wordstudy {

inline const QString kConfigTitle = QStringLiteral("学习设置");
inline const QString kAutoReadText = QStringLiteral("单词自动拼读");
inline const QString kOrderText = QStringLiteral("展示顺序");
inline const QString kOrderHint = QStringLiteral("按住左侧按钮拖动即可调整");
inline const QString kRestoreDefaultText = QStringLiteral("恢复默认");
inline const QString kLastStepText = QStringLiteral("最少一个学习项!");

// Change kinds of a report.
inline constexpr int kStepsChanged = 1;
inline constexpr int kAutoReadChanged = 3;

// The settings switch: white thumb, blue track when on. A click asks; the owner decides.
class StudySwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit StudySwitch(bool on, QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on);
    QSize sizeHint() const override;

signals:
    void switchRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    bool m_on;
};

class TopRightConfigView : public QWidget {
    Q_OBJECT
public:
    using OnConfigChanged = std::function<void(const WordDetailSetting &setting, int kind, int restoreDefault)>;

    explicit TopRightConfigView(OnConfigChanged onConfigChanged, QWidget *parent = nullptr);

    // The learner's actions (also what the controls call).
    void setAutoRead(bool on);
    // Refused with "最少一个学习项!" when it would switch off the last step that is on.
    void setStepSwitch(int row, bool on);
    // `from` and `to` as a reorderable list reports them: `to` is the insertion place in the
    // list before the move (0 .. size).
    void moveRow(int from, int to);
    void restoreDefaults();

    bool autoRead() const { return m_autoRead; }
    const std::vector<LearnOrderSetting> &orderList() const { return m_orderList; }
    int changeKind() const { return m_changeKind; }
    int restoreDefaultFlag() const { return m_restoreDefault; }

    // Row geometry for a drag: the row at `row` in this view's coordinates.
    QRect rowRect(int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const WordDetailSetting &setting);
    void rebuildRows();
    void notifyParent();
    WordDetailSetting record() const;
    // Dragging a row by its handle; `y` is the pointer in this view's coordinates.
    int dragTargetAt(int y) const;
    void startDrag(int row, int y);
    void followDrag(int y);
    void endDrag(int y);

    OnConfigChanged m_onConfigChanged;
    bool m_showCard = true;
    bool m_autoRead = true;
    bool m_autoNext = true;
    std::vector<LearnOrderSetting> m_orderList;
    int m_changeKind = 0;
    int m_restoreDefault = 0;

    StudySwitch *m_autoReadSwitch = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_rowWidgets;
    int m_dragRow = -1;
    int m_grabOffset = 0; // from the dragged row's top to the pointer
    QList<int> m_slotTops; // where each place's row stood when the drag began
};

} // namespace wordstudy
