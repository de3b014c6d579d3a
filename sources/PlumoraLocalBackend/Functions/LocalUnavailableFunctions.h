#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

// "composio": the cloud-app integrations service does not exist in a local install. The list
// is empty, so the panel shows nothing to connect rather than an error on every refresh; an
// action is a failed result ("not_connected"); a connect is refused as unavailable (503); status,
// disconnect and the actions of a toolkit find no connection (404 "not_connected").
LocalFunctions::Handler localIntegrationsFunction();

// "llm-proxy": a local install has no hosted model behind the browser agent, so a signed-in
// caller is told so with 503 {"error": "unavailable", "message"}.
LocalFunctions::Handler localAgentModelProxyFunction();

} // namespace plumora
