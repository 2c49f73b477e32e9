#pragma once

// The book search, pushed by the reading home's search box: a search field with "取消"; while
// the field is empty the learner's recent terms as chips (with the bin that forgets them),
// otherwise the rows of the books found for the last submitted term. The keyboard's Enter
// and a tap outside the field submit the search.

#include "widget/list_row/LazyRowList.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace core {
class AssetIconButton;
class CategoryChip;
} // namespace core

namespace browse {

class SearchController;

inline const QString kSearchHint = QStringLiteral("搜索你想找的书");
inline const QString kCancelText = QStringLiteral("取消");
inline const QString kRecentSearchText = QStringLiteral("最近搜索");

class SearchPage : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(QWidget *parent = nullptr);

    SearchController *controller() const { return m_controller; }
    QLineEdit *field() const { return m_field; }
    QLabel *cancelButton() const { return m_cancel; }
    core::AssetIconButton *binIcon() const { return m_bin; }
    // The chips of the recent terms, in order.
    QList<QWidget *> recentChips() const;
    // The rows of the books found (nullptr while the results view shows "暂无数据" or is hidden).
    LazyRowList *resultList() const { return m_results; }
    bool showsResults() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBar();
    QWidget *buildRecentView();
    void refresh();
    void refreshRecentChips();
    void refreshResults();
    void submit();
    // `widget` belongs to "取消", a recent-term chip or the bin.
    bool actsOnItsOwn(const QWidget *widget) const;

    SearchController *m_controller;
    QLineEdit *m_field;
    QLabel *m_cancel;
    core::AssetIconButton *m_bin = nullptr;
    QStackedWidget *m_body;
    QWidget *m_recentView;
    QWidget *m_chipBox = nullptr;
    QWidget *m_resultsView;
    QPointer<LazyRowList> m_results;
    QPointer<QWidget> m_noResults;
    QStringList m_shownTerms;
    const void *m_shownResults = nullptr;
    quint64 m_resultsVersion = 0;
};

} // namespace browse
