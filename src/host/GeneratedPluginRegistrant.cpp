/*
 * Binds each native service to its registrar. The table pairs a service name with a function that
 * takes a registrar, and the loop walks it from top to bottom, asking the view for the registrar
 * of each name and passing it on. Several names share StubService.
 */
#include "GeneratedPluginRegistrant.h"

#include "AppViewController.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/AudioPlayerService.h"
#include "services/ConnectivityService.h"
#include "services/DeviceInfoService.h"
#include "services/EncryptedSqliteService.h"
#include "services/FileSelectorService.h"
#include "services/PackageInfoService.h"
#include "services/PreferencesService.h"
#include "services/RecorderService.h"
#include "services/ScreenGeometryService.h"
#include "services/StubService.h"
#include "services/UrlLauncherService.h"
#include "services/VideoPlayerService.h"
#include "services/WindowManagerService.h"

#include <functional>
#include <utility>

namespace host {

namespace names = core::channel::names;
using core::channel::ServiceRegistrar;

void registerGeneratedPlugins(AppViewController *registry)
{
    using Register = std::function<void(ServiceRegistrar *)>;
    // One function for all the names that StubService answers; it tells them apart only by the
    // registrar it is given.
    const auto stub = [](ServiceRegistrar *registrar) { StubService::registerWith(registrar); };
    // The order of the rows is the order of registration, so a new service needs a deliberate
    // place.
    const std::pair<QString, Register> services[] = {
        {names::kAudioSession, &AudioSessionService::registerWith},
        {names::kAudioPlayer, &AudioPlayerService::registerWith},
        {names::kConnectivity, &ConnectivityService::registerWith},
        {names::kDeviceInfo, &DeviceInfoService::registerWith},
        {names::kFileSelector, &FileSelectorService::registerWith},
        {names::kTextToSpeech, stub},
        // The video output view only claims its registrar; the video player serves it.
        {names::kVideoPlayerView, [](ServiceRegistrar *) {}},
        {names::kPackageInfo, &PackageInfoService::registerWith},
        {names::kRecorder, &RecorderService::registerWith},
        {names::kScreenGeometry, &ScreenGeometryService::registerWith},
        {names::kShare, stub},
        {names::kPreferences, [](ServiceRegistrar *r) { PreferencesService::registerWith(r); }},
        {names::kSqlite, stub},
        {names::kEncryptedSqlite, [](ServiceRegistrar *r) { EncryptedSqliteService::registerWith(r); }},
        {names::kUrlLauncher, &UrlLauncherService::registerWith},
        {names::kVideoPlayer, &VideoPlayerService::registerWith},
        {names::kSystemVolume, stub},
        {names::kWakeLock, stub},
        {names::kWebView, stub},
        {names::kWindowManager, &WindowManagerService::registerWith},
    };
    // The registrar is requested for every row, also for the video view, whose function ignores
    // it. A name therefore needs its row even when there is nothing to set up.
    for (const auto &[name, registerService] : services)
        registerService(registry->registrarForPlugin(name));
}

} // namespace host
