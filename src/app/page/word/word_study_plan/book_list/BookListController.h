#pragma once

// The plan word-book chooser: the book types as tabs, the selected type's books page by page,
// the current plan book highlighted; choosing another book makes it the plan book on the
// server and closes the page. Free of widget headers.

#include "common/repository/model/SpecialBookListBean.h"
#include "common/repository/model/SpecialBookTypeListBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"
#include "core/base/RefreshController.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace notebook {

using SpecialBookItemBean = net::special_book_list_bean::SpecialBookItemBean;
using SpecialBookListBean = net::special_book_list_bean::SpecialBookListBean;
using SpecialBookTypeListBean = net::special_book_type_list_bean::SpecialBookTypeListBean;

inline const QString kNoDataText = QStringLiteral("暂无数据");
inline const QString kWordCountPrefix = QStringLiteral("单词数量：");

class BookListController : public core::BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;

    explicit BookListController(QVariant arguments, QObject *parent = nullptr);
    ~BookListController() override;

    // The side margin of the page: 16 in the landscape layout, 12 in the portrait one.
    double horizontalMargin() const;

    core::Observable<std::vector<SpecialBookTypeListBean>> typeList;
    core::Observable<qint64> selectedTypeId{0};
    core::Observable<bool> firstPage{false};
    core::Observable<bool> busy{false};
    core::Observable<qint64> currentBookId{0};
    core::Observable<std::vector<SpecialBookItemBean>> bookList;
    int pageNo() const { return m_pageNo; }
    core::Observable<bool> morePages{true};
    bool choosing() const { return m_choosing; }

    void refreshData();
    void loadMoreData();
    void onTapLevel(int index);
    void onTapBook(const SpecialBookItemBean &book);
    void onTapBack();
    core::RefreshController *getCategoryRefreshController();

    // How the page closes itself; the view installs it.
    std::function<void()> closePage;

    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    void _getSpecialBookTypeList();
    void _specialBookList(int pageNo);
    core::RefreshController *refreshControllerOf(qint64 typeId);

    QVariant m_arguments;
    int m_pageNo = 1;
    QHash<QString, core::RefreshController *> m_refreshControllers;
    bool m_choosing = false;
    quint64 m_serial = 0;
};

} // namespace notebook
