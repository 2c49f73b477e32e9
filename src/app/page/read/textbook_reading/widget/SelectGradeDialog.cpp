/*
 * Shows the grades of each school stage as chips and hands the one the user settles on to a
 * callback. The constructor builds the whole view once from the list it is given, and buildSection
 * adds each stage's chips and their keys to two lists that run side by side. A chip tap goes to
 * pick, which moves the mark over those lists and remembers the grade. The header button goes to
 * choose, which reports that grade and closes the sheet.
 */
#include "page/read/textbook_reading/widget/SelectGradeDialog.h"

#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

constexpr int kChipsPerRow = 3;

int px(double value)
{
    return qRound(value);
}

} // namespace

SelectGradeDialog::SelectGradeDialog(std::vector<TextbookGradeItem> gradeList, qint64 currentGrade, bool isLoading,
                                     std::function<void(const GradeKeyValue &)> onSelect, QWidget *parent)
    : QWidget(parent), m_gradeList(std::move(gradeList)), m_selectedGradeId(currentGrade),
      m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("selectGradeDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dr(12, 12)));
    column->addWidget(sheetHeader({}, kGradeSheetTitle, &m_choose));
    connect(m_choose, &TapArea::clicked, this, &SelectGradeDialog::choose);
    // While loading, no chips are built, but the header button is already connected and still
    // closes the sheet. The view has no way to take grades later, so showing them needs a new
    // dialog.
    if (isLoading) {
        column->addWidget(sheetLoadingView(), 1);
        return;
    }
    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    const int pad = px(SizeExtension::dr(16, 16));
    sections->setContentsMargins(pad, 0, pad, pad);
    sections->setSpacing(px(SizeExtension::dr(18, 18)));
    for (const TextbookGradeItem &stage : m_gradeList) {
        // A stage whose list is absent or empty gets no section and is not counted in
        // m_sectionCount.
        if (!stage.list || stage.list->empty())
            continue;
        sections->addWidget(buildSection(stage));
        ++m_sectionCount;
    }
    sections->addStretch();
    column->addWidget(transparentScrollArea(content), 1);
}

QWidget *SelectGradeDialog::buildSection(const TextbookGradeItem &stage)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dr(10, 10)));

    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(px(SizeExtension::dr(6, 6)));
    const double icon = SizeExtension::dr(22, 22);
    titleRow->addWidget(new RoundedNetworkImage(stage.iconImg.value_or(QString()), SizeExtension::dr(4, 4),
                                                {icon, icon}));
    const double textHeight = SizeExtension::dr(18, 18);
    titleRow->addWidget(new core::CustomNetworkImage(stage.textImg.value_or(QString()),
                                                     {textHeight * 4, textHeight, core::BoxFit::contain}));
    titleRow->addStretch();
    column->addWidget(title);

    auto *chips = new QWidget;
    auto *grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(px(SizeExtension::dr(12, 12)));
    grid->setVerticalSpacing(px(SizeExtension::dr(12, 12)));
    int index = 0;
    for (const GradeKeyValue &grade : *stage.list) {
        // Keys are text, so the id is compared in its decimal form. A grade without a key is never
        // marked.
        const bool marked = grade.key && *grade.key == QString::number(m_selectedGradeId);
        auto *chip = new ChoiceChip(grade.value.value_or(QString()), marked, [this, grade]() { pick(grade); });
        // Fills the grid row by row: index 4 goes to row 1, column 1.
        grid->addWidget(chip, index / kChipsPerRow, index % kChipsPerRow);
        // Both lists grow together and across all sections, because pick uses one index for a chip
        // and its key.
        m_chips.append(chip);
        m_chipKeys.append(grade.key);
        ++index;
    }
    // Equal stretch keeps the chips the same width, also in a section with just one or two grades.
    for (int c = 0; c < kChipsPerRow; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(chips);
    return section;
}

void SelectGradeDialog::pick(const GradeKeyValue &grade)
{
    // Marks are worked out again for the chips of every section, so the old mark goes away even
    // when it was in another stage.
    m_selectedGradeId = gradeKeyNumber(grade.key);
    m_picked = grade;
    const QString marked = QString::number(m_selectedGradeId);
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setMarked(m_chipKeys[i] && *m_chipKeys[i] == marked);
}

void SelectGradeDialog::choose()
{
    // The current grade is marked from the start but is not a pick: without a chip tap, the sheet
    // closes and reports nothing.
    if (m_picked && m_onSelect)
        m_onSelect(*m_picked);
    TextbookBottomSheet::close(this);
}

} // namespace textbook
