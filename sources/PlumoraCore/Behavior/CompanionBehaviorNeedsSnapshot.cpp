#include "PlumoraCore/Behavior/CompanionBehaviorNeedsSnapshot.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionBehaviorNeedsSnapshot);

} // namespace plumora
