/*
 * Turns the choice of a sub-kind into a paged book request. start() and chooseChip() set the ids
 * and the mark, then both go through reload(), which restarts the pager with a new page loader.
 */
#include "page/read/article_list/ArticleTabChildController.h"

#include "common/repository/api/ArticleStudyApi.h"

namespace browse {

// The parent id is read from m_info, as info has been moved from by then; this relies on m_info
// being declared first.
ArticleTabChildController::ArticleTabChildController(StudyAllKindInfo info, qint64 listType, QObject *parent)
    : QObject(parent), m_info(std::move(info)), m_listType(listType), m_parentKindId(m_info.kindId.value_or(0)),
      m_pager(new BookPager({}, this))
{
}

QStringList ArticleTabChildController::chipNames() const
{
    const auto children = m_info.kindChildList.value_or(std::vector<KindChildList>{});
    if (children.size() < 2)
        return {};
    QStringList names;
    for (const auto &child : children)
        names << child.kindName.value_or(QString());
    return names;
}

void ArticleTabChildController::start()
{
    if (!m_info.kindId)
        return;
    m_parentKindId = *m_info.kindId;
    m_subKindId = 0;
    m_selectedChip = 0;
    reload();
}

void ArticleTabChildController::chooseChip(int index)
{
    const auto children = m_info.kindChildList.value_or(std::vector<KindChildList>{});
    if (index < 0 || index >= int(children.size()))
        return;
    m_selectedChip = index;
    if (children[size_t(index)].kindId)
        m_subKindId = *children[size_t(index)].kindId;
    emit chipChanged();
    reload();
}

void ArticleTabChildController::reload()
{
    // The ids are captured by value, so later pages of this list keep asking for the same sub-kind
    // whatever the members hold by then.
    m_pager->restart([subKind = m_subKindId, parent = m_parentKindId, type = m_listType](qint64 pageNo) {
        return net::LearnApi::instance().getKindBookList(subKind, pageNo, parent, type);
    });
}

} // namespace browse
