#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraEngagementLedgerState);
