#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraRewardRevealContent);
