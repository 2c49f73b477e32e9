/*
 * Loads the category tree and turns the chosen tab and entry into the pair of ids that decide
 * which books the pager fetches. Both choosing methods check the index, store the ids, announce
 * the change and then restart the pager, while a finished load restarts the pager first and
 * announces afterwards. Listeners read the state when changed is emitted, so the fields have to be
 * set before it.
 */
#include "page/learn/LearnController.h"

#include "common/repository/api/ArticleStudyApi.h"
#include "page/read/article_list/BookPager.h"

namespace browse {

namespace {

// The id of a kind's first sub-kind, 0 when it has none or that one has no id.
qint64 firstSubKindId(const net::study_all_kind_info::StudyAllKindInfo &kind)
{
    const auto &children = kind.kindChildList;
    if (!children || children->empty())
        return 0;
    return children->front().kindId.value_or(0);
}

} // namespace

LearnController::LearnController(QObject *parent)
    : QObject(parent), m_pager(new BookPager({true, true}, this))
{
}

std::vector<LearnController::KindChildList> LearnController::currentSubKinds() const
{
    if (m_selectedTop < 0 || m_selectedTop >= int(m_kinds.size()))
        return {};
    return m_kinds[size_t(m_selectedTop)].kindChildList.value_or(std::vector<KindChildList>{});
}

core::Future<void> LearnController::initData()
{
    // Each call takes a new number and both callbacks compare it, so a late answer to an earlier
    // load is dropped: with calls 1 and 2 under way, only 2 may still change the state.
    const quint64 generation = ++m_loadGeneration;
    if (m_phase != Phase::loading) {
        m_phase = Phase::loading;
        emit changed();
    }
    return net::LearnApi::instance()
        .getStudyAllKindInfo()
        .then(this,
              [this, generation](const std::vector<StudyAllKindInfo> &kinds) {
                  if (generation != m_loadGeneration)
                      return;
                  m_kinds = kinds;
                  if (m_kinds.empty()) {
                      // An empty list is shown like a failed load; the failure is reset so that
                      // the look of an older one does not remain.
                      m_failure = {};
                      m_phase = Phase::noNetwork;
                      emit changed();
                      return;
                  }
                  if (!m_parentKindId) {
                      m_parentKindId = m_kinds.front().kindId.value_or(0);
                      m_subKindId = firstSubKindId(m_kinds.front());
                  }
                  if (m_selectedTop >= int(m_kinds.size()))
                      m_selectedTop = 0;
                  m_phase = Phase::content;
                  loadBooks();
                  emit changed();
              })
        .onFailed(this, [this, generation](const core::Failure &failure) {
            if (generation != m_loadGeneration)
                return;
            m_failure = core::failureLook(failure);
            m_phase = Phase::noNetwork;
            emit changed();
        });
}

void LearnController::chooseTab(int index)
{
    if (index < 0 || index >= int(m_kinds.size()))
        return;
    const StudyAllKindInfo &kind = m_kinds[size_t(index)];
    m_parentKindId = kind.kindId.value_or(0);
    m_subKindId = firstSubKindId(kind);
    m_selectedTop = index;
    m_selectedSub = 0;
    m_panelCorner = 0;
    emit changed();
    loadBooks();
}

void LearnController::chooseSubKind(int index)
{
    const auto subKinds = currentSubKinds();
    if (index < 0 || index >= int(subKinds.size()))
        return;
    const KindChildList &entry = subKinds[size_t(index)];
    if (entry.kindId)
        m_subKindId = *entry.kindId;
    if (entry.parentId)
        m_parentKindId = *entry.parentId;
    m_selectedSub = index;
    // The first entry lies level with the panel's top-left corner, so that corner is square beside
    // it and rounded beside the others.
    m_panelCorner = index == 0 ? 0 : kRoundedCorner;
    emit changed();
    loadBooks();
}

void LearnController::loadBooks()
{
    // The ids are copied into the request, so further pages of this list ask for the same sub-kind
    // even after the fields have changed.
    m_pager->restart([subKind = m_subKindId, parent = m_parentKindId.value_or(0)](qint64 pageNo) {
        return net::LearnApi::instance().getKindBookList(subKind, pageNo, parent, 1);
    });
}

} // namespace browse
