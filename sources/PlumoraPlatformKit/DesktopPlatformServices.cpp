#include "PlumoraPlatformKit/DesktopPlatformServices.h"

#include "PlumoraPlatformKit/Accessibility/DesktopAccessibilitySettings.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraPlatformKit/Input/DesktopInputIdleSource.h"
#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/DesktopPointerSource.h"
#include "PlumoraPlatformKit/Power/DesktopSleepMonitor.h"
#include "PlumoraPlatformKit/Screens/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

namespace plumora {

PlatformServices makeDesktopPlatformServices(const DesktopPlatformOptions& options)
{
    const auto x11 = X11Connection::open(options.displayName);
    auto index = std::make_shared<DesktopFileIndex>(options.applicationFolders.isEmpty()
                                                        ? DesktopFileIndex::standardApplicationFolders()
                                                        : options.applicationFolders);
    return PlatformServices{
        std::make_unique<DesktopScreenProvider>(x11),
        std::make_unique<DesktopApplicationMonitor>(x11, std::move(index)),
        std::make_unique<DesktopInputIdleSource>(x11),
        std::make_unique<DesktopModifierKeyMonitor>(x11),
        std::make_unique<DesktopPointerSource>(x11),
        std::make_unique<DesktopAccessibilitySettings>(QDBusConnection::sessionBus()),
        std::make_unique<DesktopWindowManagerHints>(),
        std::make_unique<DesktopSleepMonitor>(QDBusConnection::systemBus()),
        std::make_unique<DesktopSecretStore>(),
        std::make_unique<DesktopAudioOutput>(options.clock),
    };
}

} // namespace plumora
