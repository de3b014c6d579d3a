#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

namespace plumora {

DesktopChatCompanionSource::~DesktopChatCompanionSource() = default;
DesktopChatNotchSpeaker::~DesktopChatNotchSpeaker() = default;
DesktopChatConversationBeat::~DesktopChatConversationBeat() = default;
DesktopChatTurnTools::~DesktopChatTurnTools() = default;
DesktopChatSpeechCapture::~DesktopChatSpeechCapture() = default;

} // namespace plumora
