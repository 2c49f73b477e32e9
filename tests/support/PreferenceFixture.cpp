/*
 * Runs the preference service on a file in a temporary folder; construction and restart share one
 * path, and the destructor undoes the registration.
 */
#include "PreferenceFixture.h"

#include "common/local/PreferenceStore.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/PreferencesService.h"

#include <QFile>

namespace testsupport {

namespace names = core::channel::names;

PreferenceFixture::PreferenceFixture() { restart(); }

PreferenceFixture::~PreferenceFixture()
{
    // The body runs before m_dir is destroyed, so the handler goes while its folder still exists.
    core::channel::ServiceRegistry::instance().removeMethodHandler(names::methods(names::kPreferences));
    core::PreferenceStore::instance().reset();
}

QString PreferenceFixture::filePath() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

QString PreferenceFixture::fileText() const
{
    QFile file(filePath());
    // A file that cannot be opened, such as one not yet written, reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The file itself is left alone, so preferences already written there meet the newly registered
// service.
void PreferenceFixture::restart()
{
    core::PreferenceStore::instance().reset();
    auto &registry = core::channel::ServiceRegistry::instance();
    registry.removeMethodHandler(names::methods(names::kPreferences));
    host::PreferencesService::registerWith(registry.registrarFor(names::kPreferences), filePath());
}

} // namespace testsupport
