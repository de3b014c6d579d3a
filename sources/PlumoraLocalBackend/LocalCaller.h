#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

namespace plumora {

// Who sent a request, from its bearer: the per-install key alone (anonymous, "anon" role) or a
// live access token of a local account ("authenticated" role).
struct LocalCaller
{
    QString userId; // lower-case UUID text; empty for an anonymous caller
    QString sessionId;
    QString accessToken;
    Json claims = Json::object();

    bool isSignedIn() const { return !userId.isEmpty(); }
};

} // namespace plumora
