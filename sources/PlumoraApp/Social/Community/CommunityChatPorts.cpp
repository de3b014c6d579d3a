#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

CommunityChatPage::~CommunityChatPage() = default;
CommunityChatRegistrationGate::~CommunityChatRegistrationGate() = default;
CommunityChatCompanion::~CommunityChatCompanion() = default;
CommunityChatNotch::~CommunityChatNotch() = default;

} // namespace plumora
