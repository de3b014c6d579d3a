#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

class LocalBackendStore;
class LocalRestService;

// "progression-grants": {"grants": [{"idempotencyKey": text, "tokenDelta": integer, ...}]} from a
// signed-in caller, who is the bearer's user, never one the body names. Each key is applied to
// that user's wallet once ("applied"; again: "duplicate"); a spend beyond the balance is
// "rejected" with "insufficient_tokens". A "friend_help_grant|<accessory>" is "rejected" with
// "friend_help_unaccepted" unless a friend accepted the caller's own help request for that
// accessory (`rest` holds the friends' messages). The answer is 200 {"results": [{"idempotencyKey",
// "status", "reason"?}], "balance": integer}. A malformed batch is refused whole (400).
LocalFunctions::Handler localRewardGrantsFunction(LocalBackendStore& store, LocalRestService& rest,
                                                  Clock& clock);

} // namespace plumora
