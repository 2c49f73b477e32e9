#pragma once

// The chooser's screen: the back arrow and the type tabs in the title bar, and the selected
// type's books on a translucent panel, two to a row in a window wider than tall, else one.

#include "core/base/BaseView.h"
#include "page/word/word_study_plan/book_list/BookListController.h"

#include <QPointer>

#include "widget/SmartRefreshWidget.h"

class QHBoxLayout;
class QStackedLayout;

namespace notebook {

class BookListView : public core::BaseView<BookListController> {
    Q_OBJECT
public:
    explicit BookListView(Factory factory = {}, QWidget *parent = nullptr);

    QWidget *buildAppBar() override;
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

    // What the content shows now.
    enum class Content { books, blank, empty };
    Content content() const;
    QList<QWidget *> typeTabs() const { return m_tabs; }
    QList<QWidget *> bookCards() const { return m_cards; }
    int columns() const { return m_columns; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refresh; }

private:
    void fillTabs();
    void _buildCategoryContent();
    QWidget *_buildListView(const std::vector<SpecialBookItemBean> &books);
    QWidget *_buildWrapGrid(const std::vector<SpecialBookItemBean> &books);
    QWidget *_listItem(const SpecialBookItemBean &book);

    QPointer<QWidget> m_tabStrip;
    QHBoxLayout *m_tabBox = nullptr;
    QList<QWidget *> m_tabs;
    QPointer<QWidget> m_inside;
    QStackedLayout *m_stack = nullptr;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_blank;
    QPointer<QWidget> m_books;
    QPointer<core::SmartRefreshWidget> m_refresh;
    QList<QWidget *> m_cards;
    int m_columns = 1;
};

} // namespace notebook
