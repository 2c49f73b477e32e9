#pragma once

// The pieces of the word-study page: the word tabs, the step bar, the paged step views, the
// previous/next buttons and the bottom sheet that holds the settings and sentence sheets.

#include "page/word/word_detail/bean/StepBean.h"
#include "widget/HorizontalPager.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace wordstudy {

// One word tab: its word (or "**"), bold with a blue underline when it is the current one.
class WordTab : public QAbstractButton {
    Q_OBJECT
public:
    explicit WordTab(QWidget *parent = nullptr);
    // `font` is the look's font; the size is that of the word in the current tab's font, so a
    // tab keeps its width when it becomes current.
    void setLook(const QString &text, bool current, const QFont &font, const QSize &size);
    QSize sizeHint() const override { return m_size; }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_current = false;
    QSize m_size;
};

// The row of word tabs, scrolling horizontally. Every tab's place is reckoned from its word up
// front, but only the tabs near the visible part of the row exist as widgets; tabs that scroll
// away are kept for reuse, so a list of a thousand words costs what a screenful of tabs costs.
class WordTabBar : public QWidget {
    Q_OBJECT
public:
    explicit WordTabBar(std::function<void(int)> onTap, QWidget *parent = nullptr);
    // One tab per name; `current` is selected, its text replaced by "**" when `hideCurrent`.
    void setTabs(const QStringList &names, int current, bool hideCurrent);
    // Moves the selection within the same names.
    void setCurrent(int current, bool hideCurrent);
    int currentIndex() const { return m_current; }
    int count() const { return int(m_names.size()); }
    // The tab at `index` while it is built (near the visible part of the row), else nullptr.
    WordTab *tabAt(int index) const { return m_built.value(index); }
    int builtCount() const { return int(m_built.size()); }
    void scrollToCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLook(int index);
    void buildVisibleTabs();
    void showCurrent();
    WordTab *takeTab();
    void tapped(WordTab *tab);

    std::function<void(int)> m_onTap;
    QFont m_currentFont;
    QFont m_otherFont;
    bool m_hideCurrent = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_strip = nullptr;
    QStringList m_names;
    // Where tab i starts in the row; the last entry is the row's length.
    std::vector<int> m_offsets;
    QHash<int, WordTab *> m_built;
    std::vector<WordTab *> m_spare;
    int m_current = -1;
    bool m_currentAwaitsView = false; // the current tab is to be scrolled into view
};

// The step bar: one node per step in use, nodes and lines up to the current one highlighted.
class StepBar : public QWidget {
    Q_OBJECT
public:
    explicit StepBar(QWidget *parent = nullptr);
    void setSteps(const std::vector<StepBean> &steps, int current);
    int current() const { return m_current; }
    int nodeCount() const { return int(m_steps.size()); }
    // The centre of node `i`, for taps.
    QPointF nodeCentre(int i) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double nodeSize() const;
    std::vector<StepBean> m_steps;
    int m_current = 0;
};

// The step views side by side, one page per step in use; the learner may swipe between them,
// clamped at the ends. setPages (of the pager) takes the step views in order and keeps the ones
// switched off as hidden children, so a step switched back on comes back with what it holds.
class StepPager : public core::HorizontalPager {
    Q_OBJECT
public:
    // The page's own moves: quick, and slow in the middle.
    static constexpr int kMoveMs = 150;

    explicit StepPager(QWidget *parent = nullptr);
    // Moves to `page`, over 150 ms when animated; `done` runs when the move has ended (a later
    // move or a drag that takes over ends it too).
    void moveTo(int page, bool animate, std::function<void()> done = {});
    // The page shown, or the one a move is heading for.
    int currentPage() const { return targetIndex(); }

signals:
    // The learner swiped to `page`.
    void pageReported(int page);

private:
    std::function<void()> m_whenSettled;
    bool m_dragged = false;
};

// "上一词" / "下一词": filled when the move is possible, outlined when it is not.
class WordMoveButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit WordMoveButton(const QString &text, QWidget *parent = nullptr);
    void setFilled(bool filled);
    bool isFilled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_filled = true;
};

// A modal bottom sheet on the root navigator: the page dimmed behind, `content` in a white
// panel of `designHeight` (landscape, portrait) with rounded top corners. `onClosed` runs when
// the sheet has gone.
QWidget *showStudySheet(QWidget *context, QWidget *content, double landscapeHeight, double portraitHeight,
                        std::function<void()> onClosed);

} // namespace wordstudy
