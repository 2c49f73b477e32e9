#pragma once

// The article search, pushed as a page object by the article home: a search field with
// "取消"; while the field is empty the recent terms ("最近搜索", the bin empties them), once it
// holds text the article rows of the last search, each opening the reader.

#include "page/article/article_search/ArticleSearchState.h"

#include <QWidget>

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace browse {

class ArticleSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit ArticleSearchPage(QWidget *parent = nullptr);

    ArticleSearchState *state() const { return m_state; }
    QLineEdit *field() const { return m_field; }
    // Which view is shown: the recent terms or the results.
    bool showsResults() const;
    QStringList chipTexts() const;
    // Taps, for tests and the screen: a recent term, the bin, a result row.
    void tapChip(int index);
    void tapBin();
    void tapResult(int index);
    int resultRowCount() const;
    bool showsNoData() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *buildLastSearchContainer();
    QWidget *buildSearchContainer();

    ArticleSearchState *m_state;
    QLineEdit *m_field;
    QStackedWidget *m_body;
    QWidget *m_recentView = nullptr;
    QWidget *m_resultsView = nullptr;
    bool m_focusedOnce = false;
};

} // namespace browse
