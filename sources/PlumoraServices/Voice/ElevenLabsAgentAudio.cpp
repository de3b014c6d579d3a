#include "PlumoraServices/Voice/ElevenLabsAgentAudio.h"

namespace plumora {

ElevenLabsAgentAudioSink::~ElevenLabsAgentAudioSink() = default;
ElevenLabsAgentAudio::~ElevenLabsAgentAudio() = default;

} // namespace plumora
