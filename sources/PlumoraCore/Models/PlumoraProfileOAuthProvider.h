#pragma once

#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

// The OAuth providers a user can sign in with, listed by allCases<> in this order. Raw values
// are exact and case-sensitive: "Google" or "twitter" are no provider.
enum class PlumoraProfileOAuthProvider { discord, google, x };
PLUMORA_JSON_TEXT_ENUM(PlumoraProfileOAuthProvider, {PlumoraProfileOAuthProvider::discord, "discord"},
                       {PlumoraProfileOAuthProvider::google, "google"}, {PlumoraProfileOAuthProvider::x, "x"})

} // namespace plumora
