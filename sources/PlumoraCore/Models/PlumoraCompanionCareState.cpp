#include "PlumoraCore/Models/PlumoraCompanionCareState.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraCompanionCareState);
