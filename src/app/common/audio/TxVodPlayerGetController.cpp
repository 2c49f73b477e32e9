#include "common/audio/TxVodPlayerGetController.h"

#include "core/base/ControllerRegistry.h"

#include <QTimer>

namespace media {

TxVodPlayerGetController::TxVodPlayerGetController(QObject *parent) : core::Controller(parent) {}

TxVodPlayerGetController *TxVodPlayerGetController::to()
{
    return core::ControllerRegistry::instance().find<TxVodPlayerGetController>();
}

core::Future<void> TxVodPlayerGetController::play()
{
    showFloatingButton = true;
    return core::Future<void>::resolved();
}

core::Future<void> TxVodPlayerGetController::pause()
{
    stateStream.add(MediaPlayerState::paused);
    return core::Future<void>::resolved();
}

void TxVodPlayerGetController::removeInfo()
{
    bookId.reset();
    catalogueId.reset();
    chapterTitle = QString();
}

void TxVodPlayerGetController::setShowFloatingButton()
{
    QTimer::singleShot(0, this, [this]() { showFloatingButton = false; });
}

} // namespace media
