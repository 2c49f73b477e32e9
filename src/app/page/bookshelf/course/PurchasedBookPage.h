#pragma once

// The video course list of one bought package: the teacher card, "已购课程" and up to four
// course cards. A card opens the grammar or the natural-phonics player; the card of the course
// whose player loaded last carries "上次学习", re-read each time a player closes.

#include "common/repository/model/VideoCourse.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace core {
class ElidedLabel;
}
class QVBoxLayout;

namespace bookshelf {

inline const QString kLastStudiedText = QStringLiteral("上次学习");
inline const QString kBoughtCoursesHeading = QStringLiteral("已购课程");
inline const QString kPlaceholderCourseTitle = QStringLiteral("48个国际音标");
inline const QString kPlaceholderCourseSubtitle = QStringLiteral("从认读到书写，精学国际音标");
// The setting holding the title shown while the package has none.
inline const QString kDefaultCourseTitleSetting = QStringLiteral("default_course_title");

class PurchasedBookPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 4;

    explicit PurchasedBookPage(qint64 courseId, QWidget *parent = nullptr);

    qint64 courseId() const { return m_courseId; }
    const std::optional<net::video_course::VideoCourse> &package() const { return m_package; }
    std::optional<qint64> lastDataId() const { return m_lastDataId; }
    QString titleText() const;
    // The course cards on screen, in order (placeholders until the package has arrived).
    QList<QWidget *> cards() const { return m_cards; }
    // Which card shows the badge (-1 none).
    int badgeIndex() const { return m_badgeIndex; }

    // What a tap on card `index` does (placeholders open nothing).
    void openCourse(int index);
    void openTeacher();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void readLastDataId();
    void rebuild();
    QWidget *buildTeacherCard();
    QWidget *buildCourseCard(const net::video_course::CourseList &entry, bool placeholder, bool badge, int index);

    qint64 m_courseId;
    std::optional<net::video_course::VideoCourse> m_package;
    std::optional<qint64> m_lastDataId = 0;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QList<QWidget *> m_cards;
    int m_badgeIndex = -1;
    core::ElidedLabel *m_title = nullptr;
};

} // namespace bookshelf
