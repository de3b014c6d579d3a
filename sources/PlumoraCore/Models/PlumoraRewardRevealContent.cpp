#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraRewardRevealContent);
