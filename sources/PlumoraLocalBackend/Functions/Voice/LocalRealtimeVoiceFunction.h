#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

class Clock;
class LocalBackendStore;
class LocalVoiceAgent;

// The "realtime-voice" function: the start of a voice conversation with the agent on this
// machine. A signed-in caller sends {"companion_id", "intent": "start_session", "is_onboarding"}
// and gets {"provider": "local", "signed_url": "ws://127.0.0.1:<port>/voice-agent/v1/conversation
// ?token=…", "expires_in_seconds": 600}; the token is single-use and bound to the caller and
// the companion. Refusals take the hosted form {"error", "code"}: 401 for a caller without a
// session, 400 for another body, 503 "provider_unavailable" while the agent cannot hear or speak
// (no speech model, espeak-ng not starting).
LocalFunctions::Handler localRealtimeVoiceFunction(LocalBackendStore& store, Clock& clock,
                                                   LocalVoiceAgent& agent);

} // namespace plumora
