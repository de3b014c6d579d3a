#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraAppAccessGateRecord);

} // namespace plumora
