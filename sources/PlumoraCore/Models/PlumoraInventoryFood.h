#pragma once

#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

// The foods of the account's inventory; missions reward one of them. Stored by case name.
enum class PlumoraInventoryFood { apple, cookie, fish, cake, carrot, starCandy };
PLUMORA_JSON_TEXT_ENUM(PlumoraInventoryFood, {PlumoraInventoryFood::apple, "apple"},
                       {PlumoraInventoryFood::cookie, "cookie"}, {PlumoraInventoryFood::fish, "fish"},
                       {PlumoraInventoryFood::cake, "cake"}, {PlumoraInventoryFood::carrot, "carrot"},
                       {PlumoraInventoryFood::starCandy, "starCandy"})

} // namespace plumora
