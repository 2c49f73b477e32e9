#pragma once

// One graded book before reading: cover, name, counts and description over a blurred
// picture of the cover, the "目录" and "简介" tabs, and the collect button. A chapter opens
// the chapter page at that chapter.

#include <QPointer>
#include <QWidget>

#include <chrono>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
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
    // How far the header has scrolled away (0: fully shown), and the catalogue list.
    int headerOffset() const;
    QScrollArea *catalogueList() const;

    static constexpr std::chrono::milliseconds kHeaderReveal{300};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void sizePageContent();
    // A scroll of the catalogue by `direction` (1 towards its end, -1 towards its start);
    // true when the page took it.
    bool onCatalogueScroll(int direction, int amount);
    void revealHeader();
    QWidget *buildHeader();
    QWidget *buildCover();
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
    QPointer<QScrollArea> m_pageScroll;
    QPointer<QWidget> m_header;
    QPointer<QScrollArea> m_catalogue;
    QVariantAnimation *m_reveal = nullptr;
    int m_catalogueValue = 0;
    bool m_scrollingBack = false;
};

} // namespace reader
