#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

class QNetworkAccessManager;

namespace plumora {

class Clock;
class LocalChatModel;

// "llm-proxy": the browser agent's chat-completions request from a signed-in caller, answered by
// the chat model "ai-chat" uses: the body goes on with the configured model and not streamed,
// images left out as the chat leaves them out (a local text model cannot read them), and the
// model's completion comes back unchanged. No model reachable: 503 {"error": "unavailable",
// "message"} naming the setting. `model` outlives the handler.
LocalFunctions::Handler localAgentModelProxyFunction(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock);

// The request as the local model takes it: every message's list of parts becomes its text, the
// images left out; the members other than "messages" and "tools" are dropped.
Json localAgentModelRequest(const Json& clientBody);

} // namespace plumora
