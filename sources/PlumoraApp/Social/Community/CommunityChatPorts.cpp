#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

CommunityChatPage::~CommunityChatPage() = default;
CommunityChatMissionEvents::~CommunityChatMissionEvents() = default;
CommunityChatCompanion::~CommunityChatCompanion() = default;
CommunityChatNotch::~CommunityChatNotch() = default;

} // namespace plumora
