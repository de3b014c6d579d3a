#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

namespace plumora {

DesktopChatCompanionSource::~DesktopChatCompanionSource() = default;
DesktopChatHooks::~DesktopChatHooks() = default;

} // namespace plumora
