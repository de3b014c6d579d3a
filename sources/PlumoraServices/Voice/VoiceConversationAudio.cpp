#include "PlumoraServices/Voice/VoiceConversationAudio.h"

namespace plumora {

VoiceConversationAudioSink::~VoiceConversationAudioSink() = default;
VoiceConversationAudio::~VoiceConversationAudio() = default;

} // namespace plumora
