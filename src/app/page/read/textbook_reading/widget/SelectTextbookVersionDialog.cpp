/*
 * Lets the user pick one textbook version from a grid of equal cells and reports the choice
 * through a callback. The constructor builds one of three bodies under the header: a loading view,
 * a text when there are no versions, or the grid. The grid follows m_rows, whose entries are
 * indexes into m_stages, or negative for a filler. A cell tap runs pick, which stores the version
 * and moves the mark; the header button runs choose, which reports and closes.
 */
#include "page/read/textbook_reading/widget/SelectTextbookVersionDialog.h"

#include "core/extension/SizeExtension.h"
#include "core/device/DeviceUtil.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

const QString kTextbookIcon = QStringLiteral("assets/svg/book/read/textbook_icon.svg");
const QString kNoName = QStringLiteral("--");

int px(double value)
{
    return qRound(value);
}

// A version without an id counts as -1 wherever ids are compared.
qint64 idOf(const BookStageResult &stage)
{
    return stage.id.value_or(-1);
}

} // namespace

SelectTextbookVersionDialog::SelectTextbookVersionDialog(std::vector<BookStageResult> stages, qint64 currentKindId,
                                                         std::function<void(const std::optional<BookStageResult> &)> onSelect,
                                                         bool isLoading, QWidget *parent)
    : QWidget(parent), m_stages(std::move(stages)), m_selectedId(currentKindId), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("selectTextbookVersionDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dr(12, 12)));
    column->addWidget(sheetHeader(kTextbookIcon, kVersionSheetTitle, &m_choose));
    connect(m_choose, &TapArea::clicked, this, &SelectTextbookVersionDialog::choose);
    if (isLoading) {
        column->addWidget(sheetLoadingView(), 1);
        return;
    }
    if (m_stages.empty()) {
        m_showingEmpty = true;
        column->addWidget(sheetCentredText(kNoVersionsText), 1);
        return;
    }
    const int perRow = versionColumns(core::DeviceUtil::deviceType);
    // Each row must hold perRow entries, as the loops below read them without a check. With 5
    // versions at 3 a row, the last row is 3, 4, -1.
    m_rows = versionRows(int(m_stages.size()), perRow);
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    const int pad = px(SizeExtension::dr(16, 16));
    outer->setContentsMargins(pad, 0, pad, pad);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(px(SizeExtension::dr(12, 12)));
    grid->setVerticalSpacing(px(SizeExtension::dr(12, 12)));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        for (int c = 0; c < perRow; ++c) {
            const int index = m_rows[r][c];
            if (index < 0) {
                // The filler holds the place of a cell but is not added to m_cells, which keeps
                // one entry per version.
                auto *filler = new QWidget;
                filler->setObjectName(QStringLiteral("emptyVersionCell"));
                filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                grid->addWidget(filler, r, c);
                continue;
            }
            const BookStageResult &stage = m_stages[index];
            auto *cell = new ChoiceChip(stage.name.value_or(kNoName), idOf(stage) == m_selectedId,
                                        [this, index]() { pick(index); });
            grid->addWidget(cell, r, c);
            // Appended in the order of m_stages: pick relies on cell i showing version i.
            m_cells.append(cell);
        }
    }
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c, 1);
    outer->addLayout(grid);
    outer->addStretch();
    column->addWidget(transparentScrollArea(content), 1);
}

void SelectTextbookVersionDialog::pick(int index)
{
    m_selectedId = idOf(m_stages[index]);
    m_picked = m_stages[index];
    // Marks follow the id, not the index, so versions with the same id are marked together.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setMarked(idOf(m_stages[i]) == m_selectedId);
}

void SelectTextbookVersionDialog::choose()
{
    // The callback runs even when no cell was tapped, and then gets an empty optional. The version
    // marked at the start is not reported as a pick, so the receiver has to handle the empty case.
    if (m_onSelect)
        m_onSelect(m_picked);
    TextbookBottomSheet::close(this);
}

} // namespace textbook
