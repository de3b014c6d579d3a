#include "PlumoraCore/Models/PlumoraCompanionCareState.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraCompanionCareState);
