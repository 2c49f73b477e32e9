#pragma once

// The version sheet's content: the textbook icon, "教材选择" and "选择", then the versions as
// rows of equal cells (the last row filled up with empty cells), or "暂无教材数据". A cell tap
// only moves the mark; "选择" reports the picked version (or nothing) and closes the sheet.

#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

#include <QWidget>

#include <functional>

namespace textbook {

class ChoiceChip;
class PillButton;

class SelectTextbookVersionDialog : public QWidget {
    Q_OBJECT
public:
    SelectTextbookVersionDialog(std::vector<BookStageResult> stages, qint64 currentKindId,
                                std::function<void(const std::optional<BookStageResult> &)> onSelect, bool isLoading,
                                QWidget *parent = nullptr);

    qint64 selectedId() const { return m_selectedId; }
    QList<ChoiceChip *> cells() const { return m_cells; }
    // Cells per row, and the rows with their empty filler cells (-1).
    int rowCount() const { return int(m_rows.size()); }
    const std::vector<std::vector<int>> &rows() const { return m_rows; }
    bool isShowingEmpty() const { return m_showingEmpty; }
    PillButton *chooseButton() const { return m_choose; }

private:
    void pick(int index);
    void choose();

    std::vector<BookStageResult> m_stages;
    qint64 m_selectedId;
    std::optional<BookStageResult> m_picked;
    std::function<void(const std::optional<BookStageResult> &)> m_onSelect;
    std::vector<std::vector<int>> m_rows;
    QList<ChoiceChip *> m_cells; // one per version, in order
    bool m_showingEmpty = false;
    PillButton *m_choose = nullptr;
};

} // namespace textbook
