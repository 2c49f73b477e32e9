#pragma once

// The four study-record tabs: a pull-to-refresh list of day groups ("学习中", "已学完") or of
// article rows ("错题记录", "配音作品"), or "暂无数据" when a load has ended with nothing to
// list. The choice between list and empty message is made when the tab is built and again
// whenever its list changes; a request that ends without changing the list (a failure)
// leaves the choice as it was, so a failed first load keeps the empty list and pull-down
// can retry.

#include "page/article/study_record/StudyRecordTabState.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/list_row/LazyRowList.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace browse {

class StudyRecordTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSideMargin = 12;
    static constexpr double kColumnGap = 8;

    StudyRecordTabView(RecordTabKind kind, StudyRecordController *page, QWidget *parent = nullptr);

    StudyRecordTabState *state() const { return m_state; }
    bool showsEmpty() const;
    // The list on screen (nullptr while the empty message shows).
    core::SmartRefreshWidget *refreshWidget() const { return m_refreshWidget; }
    LazyRowList *list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void itemsChanged();
    void scheduleRebuild();
    void rebuild();
    QWidget *buildArticleLine(int line, bool landscape, int columnWidth);

    StudyRecordTabState *m_state;
    QStackedLayout *m_stack;
    QWidget *m_listHost;
    QWidget *m_empty;
    QPointer<core::SmartRefreshWidget> m_refreshWidget;
    QPointer<LazyRowList> m_list;
    bool m_showList = true;
    bool m_pending = false;
    int m_builtWidth = -1;
};

// "学习中": day groups of the articles being studied; a tap opens the reader, and the list
// loads again when the reader closes.
class ItemLearning : public StudyRecordTabView {
    Q_OBJECT
public:
    explicit ItemLearning(StudyRecordController *page, QWidget *parent = nullptr)
        : StudyRecordTabView(RecordTabKind::learning, page, parent)
    {
    }
};

// "已学完": day groups of the finished articles; a tap opens the answer review.
class ItemLearnCompleted : public StudyRecordTabView {
    Q_OBJECT
public:
    explicit ItemLearnCompleted(StudyRecordController *page, QWidget *parent = nullptr)
        : StudyRecordTabView(RecordTabKind::learnCompleted, page, parent)
    {
    }
};

// "错题记录": articles with wrong answers; a tap opens the answer review, whose closing
// refreshes the page's figures.
class ItemErrorRecord : public StudyRecordTabView {
    Q_OBJECT
public:
    explicit ItemErrorRecord(StudyRecordController *page, QWidget *parent = nullptr)
        : StudyRecordTabView(RecordTabKind::errorRecord, page, parent)
    {
    }
};

// "配音作品": articles with a dubbing; a tap opens the dubbing playback.
class ItemDubbing : public StudyRecordTabView {
    Q_OBJECT
public:
    explicit ItemDubbing(StudyRecordController *page, QWidget *parent = nullptr)
        : StudyRecordTabView(RecordTabKind::dubbing, page, parent)
    {
    }
};

// The tab of a page index (0 to 3).
StudyRecordTabView *createStudyRecordTab(int pageIndex, StudyRecordController *page, QWidget *parent = nullptr);

} // namespace browse
