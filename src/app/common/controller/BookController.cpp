/*
 * Sends collect and cancel requests for a book and passes both through finish(), which shows a
 * toast, raises the signal and hands the answer on.
 */
#include "BookController.h"

#include "common/repository/api/BookshelfApi.h"
#include "core/base/ControllerRegistry.h"
#include "core/utils/Toast.h"

namespace reader {

BookController *BookController::to() { return core::ControllerRegistry::instance().find<BookController>(); }

core::Future<bool> BookController::collectBook(qint64 bookId)
{
    return finish(net::BookshelfApi::instance().collectBook(bookId), QStringLiteral("收藏成功"),
                  QStringLiteral("收藏失败"));
}

core::Future<bool> BookController::cancelCollectBook(qint64 bookId)
{
    return finish(net::BookshelfApi::instance().cancelCollectBook(bookId), QStringLiteral("已取消收藏"),
                  QStringLiteral("取消收藏失败"));
}

core::Future<bool> BookController::finish(core::Future<bool> request, const QString &accepted, const QString &refused)
{
    // Runs only when the request itself succeeded. A refusal still raises the count, say from 4 to
    // 5, so watchers are told in that case too.
    return request.then(this, [this, accepted, refused](bool ok) {
        core::showToast(ok ? accepted : refused);
        collectSignal = collectSignal() + 1;
        return ok;
    });
}

} // namespace reader
