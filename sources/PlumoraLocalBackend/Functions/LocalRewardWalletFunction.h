#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

class LocalBackendStore;

// "progression-wallet": the signed-in caller's token balance, the one "progression-grants"
// answers after a drain: 200 {"balance": integer}, 0 before the first grant. The wallet read is
// the bearer's. A body may be empty or an object; one naming another user ("userId") is refused
// (403) rather than answered with the caller's own balance, so a client asking for someone
// else's wallet learns it cannot.
LocalFunctions::Handler localRewardWalletFunction(LocalBackendStore& store);

} // namespace plumora
