#pragma once

// The textbook reading page: the app bar (back, the three tab titles, the settings button),
// the error report, the content host that keeps the three tab bodies alive and the unit
// drawer.

#include "core/base/BaseView.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageController.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookListenTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookPracticeTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace core {
class PositionedList;
}

namespace textbook {

inline const QStringList kTextbookTabTitles{QStringLiteral("听读"), QStringLiteral("跟读"), QStringLiteral("单词")};
inline const QString kErrorReportHint = QStringLiteral("请输入课文中的错误，非常感谢，这对我们至关重要。");
inline const QString kNoDrawerUnitsText = QStringLiteral("暂无单元");

// The body of the success state: the three tab bodies in a stack, only the current one shown.
class TextbookReadingContent : public QWidget {
    Q_OBJECT
public:
    explicit TextbookReadingContent(TextbookReadingPageController *controller, QWidget *parent = nullptr);
    ~TextbookReadingContent() override;

    TextbookListenTab *listenTab() const { return m_listen; }
    TextbookPracticeTab *practiceTab() const { return m_practice; }
    TextbookWordsTab *wordsTab() const { return m_words; }
    QWidget *switchingCover() const { return m_cover; }

    core::Future<void> pauseAllTabAudio();
    void resetContentKeys();
    core::Future<bool> handleUnitPlaybackCompleted(media::PlayMode mode);
    core::Future<QVariant> showUnitDrawer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<TextbookReadingPageController> m_controller;
    QStackedWidget *m_stack;
    QPointer<TextbookListenTab> m_listen;
    QPointer<TextbookPracticeTab> m_practice;
    QPointer<TextbookWordsTab> m_words;
    QWidget *m_cover;
};

// The side panel listing the book's units; the current one is highlighted and scrolled to the
// top when it opens.
class TextbookUnitDrawer : public QWidget {
    Q_OBJECT
public:
    TextbookUnitDrawer(std::vector<TextbookBookUnitItem> units, qint64 currentUnitId,
                       std::function<void(const TextbookBookUnitItem &)> onSelect, QWidget *parent = nullptr);
    core::PositionedList *list() const { return m_list; }
    void choose(int index);
    // "01. Unit name"
    static QString rowText(int index, const TextbookBookUnitItem &unit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void positionCurrentUnit();

    std::vector<TextbookBookUnitItem> m_units;
    qint64 m_currentUnitId;
    std::optional<qint64> m_scrolledTo;
    std::function<void(const TextbookBookUnitItem &)> m_onSelect;
    core::PositionedList *m_list = nullptr;
};

class TextbookReadingPageView : public core::BaseView<TextbookReadingPageController> {
    Q_OBJECT
public:
    explicit TextbookReadingPageView(QWidget *parent = nullptr);

    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;

    void switchTopTab(int index);
    void showSettings();
    void showErrorReport();
    TextbookReadingContent *content() const { return m_content; }
    QWidget *settingsButton() const { return m_settingsButton; }

private:
    void refreshTitles();

    QList<QWidget *> m_titles;
    QPointer<QWidget> m_settingsButton;
    QPointer<TextbookReadingContent> m_content;
};

} // namespace textbook
