#include "PlumoraCore/Behavior/CompanionBehaviorNeedsSnapshot.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionBehaviorNeedsSnapshot);

} // namespace plumora
