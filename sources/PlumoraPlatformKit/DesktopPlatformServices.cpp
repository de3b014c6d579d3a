#include "PlumoraPlatformKit/DesktopPlatformServices.h"

#include "PlumoraPlatformKit/DesktopAccessibilitySettings.h"
#include "PlumoraPlatformKit/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/DesktopFileIndex.h"
#include "PlumoraPlatformKit/DesktopInputIdleSource.h"
#include "PlumoraPlatformKit/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/DesktopPointerSource.h"
#include "PlumoraPlatformKit/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/DesktopWindowManagerHints.h"
#include "PlumoraPlatformKit/X11Connection.h"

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
    };
}

} // namespace plumora
