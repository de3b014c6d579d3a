#include "PlumoraPlatformKit/SimPlatformServices.h"

#include "PlumoraPlatformKit/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/SimInputIdleSource.h"
#include "PlumoraPlatformKit/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/SimPointerSource.h"
#include "PlumoraPlatformKit/SimScreenProvider.h"
#include "PlumoraPlatformKit/SimWindowManagerHints.h"

namespace plumora {

PlatformServices makeSimPlatformServices(Clock& clock, SimPlatform* scripting)
{
    auto screens = std::make_unique<SimScreenProvider>();
    auto applications = std::make_unique<SimApplicationMonitor>();
    auto inputIdle = std::make_unique<SimInputIdleSource>(clock);
    auto modifierKeys = std::make_unique<SimModifierKeyMonitor>();
    auto pointer = std::make_unique<SimPointerSource>();
    auto accessibility = std::make_unique<SimAccessibilitySettings>();
    auto windowManager = std::make_unique<SimWindowManagerHints>();
    if (scripting) {
        *scripting = SimPlatform{screens.get(),      applications.get(), inputIdle.get(),
                                 modifierKeys.get(), pointer.get(),      accessibility.get(),
                                 windowManager.get()};
    }
    return PlatformServices{std::move(screens),      std::move(applications), std::move(inputIdle),
                            std::move(modifierKeys), std::move(pointer),      std::move(accessibility),
                            std::move(windowManager)};
}

} // namespace plumora
