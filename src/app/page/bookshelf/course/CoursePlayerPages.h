#pragma once

// The two video-course player pages: the grammar course (its kind bar over one video list) and
// the natural-phonics course (tabs of kinds, each a page of video chips or rows). Both show a
// spinner with a back control until the course detail has loaded, then the top bar, the video
// area, the course header with the speed menu, the kinds and the videos, laid out side by side
// when the window is wider than tall. Everything they show is read from their logic.

#include "page/bookshelf/course/CourseLogic.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace bookshelf {

inline const QString kNoVideoText = QStringLiteral("暂无视频");
inline const QString kAllKindsTitle = QStringLiteral("全部分类");
inline const QString kSourceSheetTitle = QStringLiteral("播放源设置");
inline const QString kSourceChoiceText = QStringLiteral("播放源选择");
inline const QString kSpeedButtonText = QStringLiteral("倍速播放▼");

// The speed menu's values, as the menu shows them (each followed by "X").
QStringList courseSpeedTexts();
// A video name as the phonics page shows it: "组合的其他发音", "的其他发音" and "其他发音"
// become "+" (in that order).
QString courseDisplayName(const QString &name);
// More than 3 characters of U+4E00..U+9FFF, or more than 20 others.
bool isLongChineseName(const QString &displayName);
// The kinds packed into rows for `available` width: three when three fit, else two, else one.
// Returns how many kinds each row takes.
std::vector<int> packKindRows(const std::vector<double> &widths, double available, double gap);
// Makes the full-featured player over the host's video service.
CoursePlayerMaker defaultCoursePlayerMaker();

class CoursePlayerPageBase : public QWidget {
    Q_OBJECT
public:
    ~CoursePlayerPageBase() override;

    CourseLogicBase *logic() const { return m_logic; }
    bool showsSpinner() const { return m_spinnerShown; }
    bool isLandscapeLayout() const { return m_landscape; }
    // The video area's content: the simple player view, the full-featured one, or a spinner.
    QWidget *videoContent() const { return m_videoContent; }
    // The views of the videos listed now (rows or chips), and which are marked.
    QList<QWidget *> videoItems() const { return m_videoItems; }
    QList<bool> videoMarks() const;
    QWidget *sourceButton() const { return m_sourceButton; }

    void openAllKinds();
    void openSourceSheet();
    // What a tap on a source of the sheet does.
    void chooseSource(const QString &source);

protected:
    CoursePlayerPageBase(CourseLogicBase *logic, QString registryTag, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

    void rebuild();
    void fitPortraitVideo();
    void refreshVideoArea();
    QWidget *buildTopBar(const QString &title);
    QWidget *buildCourseHeader();
    QWidget *buildVideoRow(const QString &name, bool marked, std::function<void()> onTap);

    virtual QString topTitle() const = 0;
    virtual QWidget *buildKinds() = 0;
    virtual QWidget *buildVideos() = 0;
    virtual void kindTapped(int position) = 0;
    // A kind chosen in the all-kinds sheet.
    virtual void kindFromSheet(int position) { kindTapped(position); }
    virtual double kindGap() const = 0;
    virtual void releaseLogic() = 0;

    CourseLogicBase *m_logic;
    QString m_tag;
    QList<QWidget *> m_videoItems;
    QList<bool> m_marks;

private:
    QWidget *m_content = nullptr;
    QWidget *m_videoBox = nullptr;
    QVBoxLayout *m_videoLayout = nullptr;
    QWidget *m_videoContent = nullptr;
    QWidget *m_sourceButton = nullptr;
    QString m_shownTag;
    QPointer<QObject> m_shownControls;
    bool m_spinnerShown = true;
    bool m_landscape = false;
    bool m_rebuildQueued = false;
};

class GrammarCoursePage : public CoursePlayerPageBase {
    Q_OBJECT
public:
    GrammarCoursePage(qint64 courseId, QString title, QWidget *parent = nullptr);
    GrammarCoursePage(qint64 courseId, QString title, CoursePlayerMaker maker, QWidget *parent = nullptr);
    ~GrammarCoursePage() override;
    GrammarCourseLogic *grammar() const { return static_cast<GrammarCourseLogic *>(m_logic); }

protected:
    QString topTitle() const override;
    QWidget *buildKinds() override;
    QWidget *buildVideos() override;
    void kindTapped(int position) override;
    void kindFromSheet(int position) override;
    double kindGap() const override { return 10; }
    void releaseLogic() override;

private:
    std::shared_ptr<int> m_kindOffset = std::make_shared<int>(0);
    int m_revealKind = -1;
};

class NaturalPhonicsPage : public CoursePlayerPageBase {
    Q_OBJECT
public:
    explicit NaturalPhonicsPage(qint64 courseId, QWidget *parent = nullptr);
    NaturalPhonicsPage(qint64 courseId, CoursePlayerMaker maker, QWidget *parent = nullptr);
    ~NaturalPhonicsPage() override;
    NaturalPhonicsLogic *phonics() const { return static_cast<NaturalPhonicsLogic *>(m_logic); }

protected:
    QString topTitle() const override;
    QWidget *buildKinds() override;
    QWidget *buildVideos() override;
    // The videos of the kind at `index`; `listed` ones are the page in view (videoItems).
    QWidget *buildKindPage(int index, bool listed);
    void kindTapped(int position) override;
    double kindGap() const override;
    void releaseLogic() override;
};

} // namespace bookshelf
