#pragma once

// The grade sheet's content: "请选择年级阶段" with "选择", then one section per school stage
// that has grades (its icon, the picture of its name, its grade chips three to a row). A chip
// tap only moves the mark; "选择" reports the picked grade, if any, and closes the sheet.

#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

#include <QWidget>

#include <functional>

namespace textbook {

class ChoiceChip;
class PillButton;

class SelectGradeDialog : public QWidget {
    Q_OBJECT
public:
    SelectGradeDialog(std::vector<TextbookGradeItem> gradeList, qint64 currentGrade, bool isLoading,
                      std::function<void(const GradeKeyValue &)> onSelect, QWidget *parent = nullptr);

    qint64 selectedGradeId() const { return m_selectedGradeId; }
    QList<ChoiceChip *> chips() const { return m_chips; }
    // The stages shown, one section each.
    int sectionCount() const { return m_sectionCount; }
    PillButton *chooseButton() const { return m_choose; }

private:
    QWidget *buildSection(const TextbookGradeItem &stage);
    void pick(const GradeKeyValue &grade);
    void choose();

    std::vector<TextbookGradeItem> m_gradeList;
    qint64 m_selectedGradeId;
    std::optional<GradeKeyValue> m_picked;
    std::function<void(const GradeKeyValue &)> m_onSelect;
    QList<ChoiceChip *> m_chips;
    QList<std::optional<QString>> m_chipKeys;
    int m_sectionCount = 0;
    PillButton *m_choose = nullptr;
};

} // namespace textbook
