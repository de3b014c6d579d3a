#include "PlumoraApp/Access/PlumoraAppAccessGate.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraAppAccessGateRequirements);

} // namespace plumora
