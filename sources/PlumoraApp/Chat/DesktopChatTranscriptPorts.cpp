#include "PlumoraApp/Chat/DesktopChatTranscriptPorts.h"

namespace plumora {

DesktopChatBrowserAgentPort::~DesktopChatBrowserAgentPort() = default;

} // namespace plumora
