#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraEngagementLedgerState);
