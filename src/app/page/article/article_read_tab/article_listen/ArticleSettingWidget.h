#pragma once

// "阅读设置": the listen tab's settings sheet (shutdown timer, text size and weight, voice).
// Every choice saves all four values at once under "article_read_setting".

#include "core/async/Future.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"

#include <QList>
#include <QWidget>

namespace article {

inline const QString kListenSettingTitle = QStringLiteral("阅读设置");

class ArticleSettingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResizeSettleMs = 60;

    explicit ArticleSettingWidget(QWidget *parent = nullptr);

    const ArticleSettingValues &values() const { return m_values; }
    // The selected button of each group (0 shutdown, 1 size, 2 weight, 3 voice).
    int selectedIndex(int group) const { return m_selected.value(group); }
    // A tap on button `index` of `group` (for tests).
    void choose(int group, int index);
    // Settles when the stored text has been read (for tests).
    core::Future<void> loaded() const { return m_loaded; }
    int rebuildCount() const { return m_rebuilds; }

    // The size the sheet was last laid out for, kept for the next sheet of the run.
    static QSize stableScreenSize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildContent();
    void refreshSelection();
    void checkScreenSize();

    ArticleSettingValues m_values;
    QList<int> m_selected{4, 0, 0, 0};
    QList<QList<QWidget *>> m_buttons;
    QWidget *m_content = nullptr;
    core::Future<void> m_loaded;
    int m_rebuilds = 0;
    int m_resizeGeneration = 0;
    QSize m_stable;
};

// Opens the sheet over `context`'s window; settles when it has closed.
core::Future<QVariant> showArticleSettingSheet(QWidget *context);

} // namespace article
