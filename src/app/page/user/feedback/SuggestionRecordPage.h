#pragma once

// The feedback history ("反馈记录"): the learner's reports as cards, loaded as the list is
// pulled up at its end, with "查看反馈" on answered ones and "新增反馈" below the list.

#include "page/user/feedback/SuggestionRecordController.h"

#include <QWidget>

class QVBoxLayout;

namespace core {
class SmartRefreshWidget;
}

namespace usercenter {

class SuggestionRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionRecordPage(QWidget *parent = nullptr);

    SuggestionRecordController *controller() const { return m_controller; }
    core::SmartRefreshWidget *list() const { return m_list; }
    int cardCount() const { return m_shown; }

private:
    QWidget *_buildAddWordButton();
    QWidget *buildCard(const FeedBackList &record);
    void appendNewCards();

    SuggestionRecordController *m_controller;
    core::SmartRefreshWidget *m_list = nullptr;
    QVBoxLayout *m_cards = nullptr;
    int m_shown = 0;
};

} // namespace usercenter
