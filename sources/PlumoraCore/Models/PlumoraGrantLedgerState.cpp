#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraPendingGrant::PartDelta);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraPendingGrant);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraGrantLedgerState);
