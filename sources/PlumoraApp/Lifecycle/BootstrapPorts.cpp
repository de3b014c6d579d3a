#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

namespace plumora {

BootstrapCompanionPacks::~BootstrapCompanionPacks() = default;
BootstrapCompanionAccess::~BootstrapCompanionAccess() = default;
QuietMomentSignals::~QuietMomentSignals() = default;
BootstrapAccount::~BootstrapAccount() = default;
BootstrapDesktop::~BootstrapDesktop() = default;
BootstrapEngagement::~BootstrapEngagement() = default;

BootstrapFriends::~BootstrapFriends() = default;
BootstrapGifts::~BootstrapGifts() = default;
BootstrapCare::~BootstrapCare() = default;
BootstrapMeetingPresence::~BootstrapMeetingPresence() = default;
BootstrapOnboarding::~BootstrapOnboarding() = default;
BootstrapCompanionPicker::~BootstrapCompanionPicker() = default;

} // namespace plumora
