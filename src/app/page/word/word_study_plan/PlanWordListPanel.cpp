/*
 * Builds the word list body and keeps its rows in step with the controller. A change of the words
 * goes through _buildWordDateList, which replaces the rows only when their ids or count differ; a
 * change of selection, cover value or playing goes straight to updateRows, which restyles the rows
 * already built. Rows come from callbacks that read the controller's words when they run, so a row
 * is tied to its word by position alone. m_shownIds and m_shownMarks hold what the list was last
 * given.
 */
#include "page/word/word_study_plan/PlanWordListPanel.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"

#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

int px(double value) { return qRound(value); }

// Collects the ids in row order. A word without an id keeps its place as nullopt, so two results
// are equal only when every position matches.
std::vector<std::optional<qint64>> idsOf(const std::vector<PlanWordItemBean> &rows)
{
    std::vector<std::optional<qint64>> ids;
    ids.reserve(rows.size());
    for (const auto &row : rows)
        ids.push_back(row.wordsBasicId);
    return ids;
}

} // namespace

PlanWordListPanel::PlanWordListPanel(PlanWordListController *controller, QString startText, MarkOf markOf, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_startText(std::move(startText)), m_markOf(std::move(markOf))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::h(10)));
    m_header = new WordListHeader(controller->state, [controller](int index) { controller->changeCoverIndex(index); });
    column->addWidget(m_header);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("wordListCard"));
    card->setStyleSheet(QStringLiteral("#wordListCard { background: white; border-radius: %1px; }").arg(px(SizeExtension::r(12))));
    auto *cardBox = new QVBoxLayout(card);
    cardBox->setContentsMargins(0, px(SizeExtension::r(6)), 0, px(SizeExtension::r(6)));
    cardBox->addWidget(_buildWordListStack());
    column->addWidget(card, 1);
    m_start = buildStartStudyButton(m_startText, [this]() { startStudy(); });
    column->addWidget(m_start);
}

// Gives null when the list is gone or the revealed widget is not a WordRowView.
WordRowView *PlanWordListPanel::row(int position) const
{
    return m_list ? qobject_cast<WordRowView *>(m_list->revealRow(position)) : nullptr;
}

QWidget *PlanWordListPanel::_buildWordListStack()
{
    PlanWordListController *c = m_controller;
    m_list = new WordListArea(c->state, [c]() { c->onRefresh(); }, [c]() { c->onLoading(); });
    c->words().watch(m_list, [this]() { _buildWordDateList(); });
    c->state.selectedWordId.watch(m_list, [this]() { updateRows(); });
    c->state.coverIndex.watch(m_list, [this]() { updateRows(); });
    c->playing.watch(m_list, [this]() { updateRows(); });
    // Fills the list from the words already there, without waiting for a change.
    _buildWordDateList();
    return m_list;
}

WordRowView *PlanWordListPanel::_buildWordItem(const PlanWordItemBean &item, int position)
{
    PlanWordListController *c = m_controller;
    const WordRowData data = PlanWordListController::rowData(item);
    // A word without an id is never selected, whatever selectedWordId holds.
    const bool selected = data.wordsBasicId && *data.wordsBasicId == c->state.selectedWordId();
    auto *row = new WordRowView(data, c->isCovered(item), c->state.coverIndex(), selected);
    // The mark comes from m_shownMarks, which the sizing callback also reads, so a row is drawn
    // with the mark its height was worked out for.
    row->setEndMark(size_t(position) < m_shownMarks.size() ? m_shownMarks[size_t(position)] : QString());
    row->setPlaying(selected && c->playing());
    row->onTap = [c, position]() { c->selectWord(position); };
    return row;
}

void PlanWordListPanel::_buildWordDateList()
{
    if (!m_list)
        return;
    const auto &words = m_controller->words()();
    auto ids = idsOf(words);
    // Going from ids {5, 7} to {5, 7, 9} replaces the rows; {5, 7} again with a new study status
    // only restyles them.
    if (ids == m_shownIds && int(ids.size()) == m_list->rowCount()) {
        updateRows(); // the same rows: only their looks change
        return;
    }
    // Ids and marks are stored before setRows, so its callbacks find the marks of the new words
    // whenever they run.
    m_shownIds = std::move(ids);
    m_shownMarks = marks();
    // Rows are measured and built later, from the words as they are then.
    PlanWordListController *c = m_controller;
    m_list->setRows(
        int(words.size()),
        [this, c](int position) {
            const auto &all = c->words()();
            // The words may have become fewer since setRows; a position past the end gets a
            // default size here and no widget below.
            if (size_t(position) >= all.size())
                return WordRowView::Sizing{};
            const bool marked = size_t(position) < m_shownMarks.size() && !m_shownMarks[size_t(position)].isEmpty();
            return WordRowView::sizingFor(PlanWordListController::rowData(all[size_t(position)]), marked);
        },
        [this, c](int position) -> QWidget * {
            const auto &all = c->words()();
            return size_t(position) < all.size() ? _buildWordItem(all[size_t(position)], position) : nullptr;
        });
}

// Without a mark function each word gets an empty string, so the result is as long as the word
// list and can be indexed by row position.
std::vector<QString> PlanWordListPanel::marks() const
{
    std::vector<QString> marks;
    const auto &words = m_controller->words()();
    marks.reserve(words.size());
    for (const auto &item : words)
        marks.push_back(m_markOf ? m_markOf(item) : QString());
    return marks;
}

void PlanWordListPanel::updateRows()
{
    if (!m_list)
        return;
    PlanWordListController *c = m_controller;
    const auto &words = c->words()();
    // A mark takes room from the meanings, which may then need another line.
    auto marksNow = marks();
    // Compared before the move below overwrites the old marks; the loop then reads the new ones.
    const bool marksChanged = marksNow != m_shownMarks;
    m_shownMarks = std::move(marksNow);
    m_list->forEachBuiltRow([&](int i, QWidget *widget) {
        auto *row = qobject_cast<WordRowView *>(widget);
        if (!row || size_t(i) >= words.size())
            return;
        const PlanWordItemBean &item = words[size_t(i)];
        const bool selected = item.wordsBasicId && *item.wordsBasicId == c->state.selectedWordId();
        row->setCovered(c->isCovered(item), c->state.coverIndex());
        row->setSelected(selected);
        row->setEndMark(size_t(i) < m_shownMarks.size() ? m_shownMarks[size_t(i)] : QString());
        row->setPlaying(selected && c->playing());
    });
    // Sizes are reset only for changed marks, so a change of selection or playing leaves the row
    // heights alone.
    if (marksChanged)
        m_list->resetSizes();
}

void PlanWordListPanel::startStudy()
{
    PlanWordListController *c = m_controller;
    const auto params = c->studyParams();
    if (c->words()().empty() || !params) {
        core::showToast(kNoWordsText);
        return;
    }
    // The reload waits for word study to report what was studied there.
    openPlanWordStudy(this, c->state.title(), *params).then(c, [c](const QVariant &) { c->scheduleRefresh(); });
}

} // namespace notebook
