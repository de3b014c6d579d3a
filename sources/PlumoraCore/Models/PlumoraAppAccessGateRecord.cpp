#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraAppAccessGateRecord);

bool PlumoraAppAccessGateRecord::matchesPersistedState(const PlumoraAppAccessGateRecord& other) const
{
    return allowedToUseApp == other.allowedToUseApp && jurisdiction == other.jurisdiction &&
           ageStatus == other.ageStatus && sessionID == other.sessionID && kuid == other.kuid;
}

} // namespace plumora
