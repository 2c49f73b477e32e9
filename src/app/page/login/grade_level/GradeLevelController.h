#pragma once

// The stage and grade choice after a login that asks for it: the server's stages with their
// grades, the single chosen grade, and confirming it (a record on the server and the user's
// mark in "home_add_grade"). The page closes on `closeRequested`.

#include "common/repository/model/ClassListData.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <optional>

namespace usercenter {

inline const QString kChooseGradeFirstText = QStringLiteral("请先选择年级");

// The chosen grade: the stage's position in the list and the grade's in that stage.
struct GradeChoice {
    int stageIndex = -1;
    int gradeIndex = -1;
    bool isSet() const { return stageIndex >= 0 && gradeIndex >= 0; }
    bool operator==(const GradeChoice &) const = default;
};

// What "/user-info/addSimpleKfRecode" receives for a chosen grade.
struct GradeRecord {
    QString gradeName;
    qint64 gradeType = 0;
    qint64 typeKind = 0;
};

class GradeLevelController : public core::BaseController {
    Q_OBJECT
public:
    using ClassListData = net::class_list_data::ClassListData;

    // A grade chip is this many design units wide; a row holds as many as the window fits.
    static constexpr double kChipWidth = 100;

    explicit GradeLevelController(QObject *parent = nullptr);

    // Chips per row for a window `windowWidth` wide when a chip is `chipWidth` wide; a window
    // narrower than one chip still shows one a row.
    static int chipColumns(double windowWidth, double chipWidth);
    // The record of `choice`, or nothing when the grade lacks its name or index, or the stage
    // lacks an integer "typeKind".
    static std::optional<GradeRecord> recordFor(const ClassListData &list, const GradeChoice &choice);

    core::Observable<std::optional<ClassListData>> classList;
    core::Observable<GradeChoice> choice;

    void selectGrade(int stageIndex, int gradeIndex) { choice = GradeChoice{stageIndex, gradeIndex}; }
    // "确定": records the choice and asks the page to close.
    void confirm();

signals:
    void closeRequested();

protected:
    core::Future<void> loadData() override;

private:
    bool m_requested = false;
};

} // namespace usercenter
