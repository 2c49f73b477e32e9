#pragma once

// The study-record page: the learner's figures for all time or for today, and which of the
// four record tabs is shown.

#include "common/repository/model/SwStudyRecordBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QStringList>

#include <optional>

namespace browse {

using model::sw_study_record_bean::StudyRecordBean;

// Which period the figures and the tabs show; the number is the server's "recordStatus".
enum class ReadData { today = 1, total = 0 };

inline qint64 recordStatusOf(ReadData value) { return static_cast<qint64>(value); }
QString readDataName(ReadData value);

// One figure of the card: the number as shown ("0" or "" while nothing is known).
struct RecordFigures {
    QString days;
    QString readings;
    QString dubbings;
    QString answerRate;
};
RecordFigures figuresOf(const std::optional<StudyRecordBean> &bean);

class StudyRecordController : public core::BaseController {
    Q_OBJECT
public:
    static constexpr int kTabCount = 4;

    explicit StudyRecordController(QObject *parent = nullptr);

    core::Observable<int> tabIndex{0};
    const QStringList tabTitles{QStringLiteral("学习中"), QStringLiteral("已学完"), QStringLiteral("错题记录"),
                                QStringLiteral("配音作品")};
    core::Observable<ReadData> readData{ReadData::total};
    core::Observable<std::optional<StudyRecordBean>> totalRecord;
    core::Observable<std::optional<StudyRecordBean>> todayRecord;

    // The figures of the period chosen by readData.
    RecordFigures shownFigures() const;

    // Both figures, all time first; a failure of the first skips the second.
    core::Future<void> refreshRecord();
    // A tab chip: the page view jumps there at once.
    void onTabTapped(int index);
    // The page view reports the page it shows.
    void onPageShown(int index);

signals:
    void pageRequested(int index);

protected:
    core::Future<void> loadData() override;
};

} // namespace browse
