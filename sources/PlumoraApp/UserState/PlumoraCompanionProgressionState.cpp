#include "PlumoraApp/UserState/PlumoraCompanionProgressionState.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraCompanionProgressionState);
