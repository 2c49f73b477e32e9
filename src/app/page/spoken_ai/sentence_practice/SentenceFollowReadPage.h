/*
 * Declares a list view and its cells, neither of which owns the controller they display. The page
 * hands its controller to the cells it builds, and these redraw from it on its signal, so nothing
 * is passed back from cell to page.
 */
#pragma once

// The "跟读" tab's view: one ReadAndRecordCell per sentence over the tab's
// SentenceFollowReadController.

#include "page/spoken_ai/sentence_practice/SentenceFollowReadController.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace core {
class PositionedList;
}

namespace spoken {

// One sentence's card; refresh() brings it in line with the controller and is run by the
// constructor and by updated().
class ReadAndRecordCell : public QWidget {
    Q_OBJECT
public:
    ReadAndRecordCell(SentenceFollowReadController *controller, int index, QWidget *parent = nullptr);
    void refresh();

    // For tests.
    QWidget *scoreBadge() const { return m_badge; }
    QWidget *deleteCorner() const { return m_delete; }
    QWidget *controlRow() const { return m_controls; }
    QWidget *standardButton() const { return m_standard; }
    QWidget *recordButton() const { return m_record; }
    QWidget *mineButton() const { return m_mine; }
    QLabel *englishLabel() const { return m_english; }
    QLabel *recordLabel() const { return m_recordText; }
    QString badgeText() const { return m_badgeText; }
    QColor badgeColour() const { return m_badgeColour; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Not owned and used without a null check, so the controller must exist whenever the cell
    // refreshes or takes a tap.
    SentenceFollowReadController *m_controller;
    int m_index;
    QLabel *m_english;
    QLabel *m_chinese;
    QWidget *m_controls;
    // Kept as QWidget because the concrete class is local to the .cpp; refresh() casts these three
    // back, so they must stay ControlColumn objects.
    QWidget *m_standard;
    QWidget *m_record;
    QWidget *m_mine;
    QLabel *m_recordText;
    QWidget *m_badge;
    QWidget *m_delete;
    // Copies of what refresh() last gave the badge.
    QString m_badgeText;
    QColor m_badgeColour;
};

class SentenceFollowReadPage : public QWidget {
    Q_OBJECT
public:
    explicit SentenceFollowReadPage(SentenceFollowReadController *controller, QWidget *parent = nullptr);
    SentenceFollowReadController *controller() const { return m_controller; }
    // The tab is shown: the first showing readies the controller.
    void onShown();
    ReadAndRecordCell *cell(int index) const;
    core::PositionedList *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Turns null when the controller is deleted, which onShown() checks before and after its
    // delay.
    QPointer<SentenceFollowReadController> m_controller;
    core::PositionedList *m_list;
};

} // namespace spoken
