#include "PlumoraCore/Models/PlumoraEmberState.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraEmberState);
