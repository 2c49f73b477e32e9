#pragma once

// The learning library (route "/leaningPage"): the server's book categories as tabs in the
// app bar, the sub-categories of the chosen tab in a column on the left and, on the right, a
// paged grid of the books of the chosen sub-category, each opening its book details.

#include "widget/StatePages.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QScrollArea;
class QStackedWidget;

namespace core {
class SmartRefreshWidget;
} // namespace core

namespace browse {

class LearnController;

inline const QString kWordCountPrefix = QStringLiteral("词量：");

class LearnPage : public QWidget {
    Q_OBJECT
public:
    explicit LearnPage(QWidget *parent = nullptr);

    LearnController *controller() const { return m_controller; }
    // The tab labels, the entries of the left column and the book cells shown (tests).
    QList<QWidget *> tabs() const { return m_tabs; }
    QList<QWidget *> subKindEntries() const { return m_entries; }
    QList<QWidget *> bookCells() const { return m_cells; }
    QWidget *currentBody() const;
    QWidget *rightPanel() const { return m_panel; }
    void retry();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAppBar();
    void fitTabRow();
    void showPhase();
    void rebuildTabs();
    void rebuildLibrary();
    QWidget *buildLeftColumn();
    QWidget *buildRightPanel();
    void refreshBooks();
    QWidget *buildCell(int index);

    LearnController *m_controller;
    QWidget *m_appBar = nullptr;
    QWidget *m_tabRow;
    QList<QWidget *> m_tabs;
    QStackedWidget *m_body;
    QWidget *m_spinner;
    QPointer<core::EmptyPage> m_noNetwork;
    QPointer<QWidget> m_library;
    QList<QWidget *> m_entries;
    QPointer<QWidget> m_panel;
    QPointer<QScrollArea> m_gridScroll;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_cells;
    quint64 m_shownVersion = ~quint64(0);
};

} // namespace browse
