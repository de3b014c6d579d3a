#include "PlumoraCore/Models/PlumoraEmberState.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraEmberState);
