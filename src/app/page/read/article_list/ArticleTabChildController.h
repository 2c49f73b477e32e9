#pragma once

// One tab of the category tabs page without a screen: the tab's kind with its sub-kinds, the
// marked sub-kind chip and the paged books of that sub-kind.

#include "page/read/article_list/ArticleListController.h"
#include "page/read/article_list/BookPager.h"

namespace browse {

class ArticleTabChildController : public QObject {
    Q_OBJECT
public:
    ArticleTabChildController(StudyAllKindInfo info, qint64 listType, QObject *parent = nullptr);

    const StudyAllKindInfo &info() const { return m_info; }
    qint64 listType() const { return m_listType; }
    // The chips: the sub-kinds' names when there are two or more, else none.
    QStringList chipNames() const;
    int selectedChip() const { return m_selectedChip; }
    qint64 subKindId() const { return m_subKindId; }
    qint64 parentKindId() const { return m_parentKindId; }
    BookPager *pager() const { return m_pager; }

    // The first load: sub-kind 0, page 1 (nothing for a kind without id).
    void start();
    void chooseChip(int index);

signals:
    void chipChanged();

private:
    void reload();

    StudyAllKindInfo m_info;
    qint64 m_listType;
    int m_selectedChip = 0;
    qint64 m_subKindId = 0;
    qint64 m_parentKindId = 0;
    BookPager *m_pager;
};

} // namespace browse
