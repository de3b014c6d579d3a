#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

class LocalBackendStore;

// "memory/store": {"messages": [{"role", "content"}...], "eventTimeUtc": ISO time} from a
// signed-in caller; the lines are kept for that caller alone and the answer is 200
// {"stored": count}. A malformed batch is refused whole (400), so none of it is half kept.
LocalFunctions::Handler localMemoryStoreFunction(LocalBackendStore& store, Clock& clock);

} // namespace plumora
