#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

namespace plumora {

BootstrapCompanionPacks::~BootstrapCompanionPacks() = default;
BootstrapCompanionAccess::~BootstrapCompanionAccess() = default;
QuietMomentSignals::~QuietMomentSignals() = default;
BootstrapFeatureFlags::~BootstrapFeatureFlags() = default;
BootstrapAccount::~BootstrapAccount() = default;
BootstrapOnboarding::~BootstrapOnboarding() = default;
BootstrapVoice::~BootstrapVoice() = default;
BootstrapEngagement::~BootstrapEngagement() = default;
BootstrapDesktop::~BootstrapDesktop() = default;
BootstrapFriends::~BootstrapFriends() = default;
BootstrapMeetingPresence::~BootstrapMeetingPresence() = default;
BootstrapLaunchAtLogin::~BootstrapLaunchAtLogin() = default;

} // namespace plumora
