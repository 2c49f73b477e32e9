#pragma once

// One graded book before reading: cover, name, counts and description over a blurred
// picture of the cover, the "目录" and "简介" tabs, and the collect button. A chapter opens
// the chapter page at that chapter.

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace core {
class CustomNetworkImage;
}

namespace reader {

class BookInfoController;
namespace ui {
class GradientPill;
}

class BookInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit BookInfoPage(qint64 bookId, QWidget *parent = nullptr);
    ~BookInfoPage() override;

    BookInfoController *controller() const { return m_controller; }
    // For tests: the tab shown (0 "目录", 1 "简介"), the chapter lines and the collect button.
    void showTab(int index);
    int currentTab() const;
    QStringList chapterLines() const;
    QString collectText() const;
    void tapCollect();
    void tapChapter(int index);

private:
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildCatalogue();
    QWidget *buildIntroduction();

    BookInfoController *m_controller;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    QPointer<QStackedWidget> m_tabs;
    QList<QLabel *> m_tabLabels;
    QStringList m_chapterLines;
    ui::GradientPill *m_collect = nullptr;
    int m_tab = 0;
};

} // namespace reader
