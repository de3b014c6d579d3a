#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

// "composio": the cloud-app integrations service does not exist in a local install, which has no
// integration vendor key. A signed-in caller's every action is refused as the hosted function
// refuses it without one: 503 {"error": "unavailable", "message"}; an unknown action is 400.
LocalFunctions::Handler localIntegrationsFunction();

} // namespace plumora
