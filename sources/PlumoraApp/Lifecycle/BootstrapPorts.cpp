#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

namespace plumora {

BootstrapCompanionPacks::~BootstrapCompanionPacks() = default;
BootstrapCompanionAccess::~BootstrapCompanionAccess() = default;
QuietMomentSignals::~QuietMomentSignals() = default;
BootstrapFeatureFlags::~BootstrapFeatureFlags() = default;
BootstrapAccount::~BootstrapAccount() = default;
BootstrapDesktop::~BootstrapDesktop() = default;
BootstrapLaunchAtLogin::~BootstrapLaunchAtLogin() = default;

} // namespace plumora
