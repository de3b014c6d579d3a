#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

CommunityChatPage::~CommunityChatPage() = default;
CommunityChatCompanion::~CommunityChatCompanion() = default;
CommunityChatNotch::~CommunityChatNotch() = default;

} // namespace plumora
