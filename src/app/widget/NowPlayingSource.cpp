/*
 * Holds the registered source in a weak pointer, so current() gives null again once that source is
 * destroyed.
 */
#include "widget/NowPlayingSource.h"

#include <QPointer>

namespace core {

namespace {
QPointer<NowPlayingSource> &registeredSource()
{
    static QPointer<NowPlayingSource> source;
    return source;
}
} // namespace

NowPlayingSource *NowPlayingSource::current()
{
    return registeredSource();
}

void NowPlayingSource::setCurrent(NowPlayingSource *source)
{
    registeredSource() = source;
}

} // namespace core
