#pragma once

#include "PlumoraLocalBackend/LocalHttp.h"

namespace plumora::LocalAuthReplies {

// The auth service's error body: {"code": status, "error_code": code, "msg": message}.
LocalReply error(int status, const char* code, const QString& message);
// A refused refresh, in the token endpoint's OAuth form (400 "invalid_grant").
LocalReply invalidGrant(const QString& description);
// A password shorter than the service allows (422 "weak_password").
LocalReply weakPassword(int minimumLength);
enum class TokenProblem { expired, invalid, sessionEnded };
// A bearer that is not (or no longer) a live access token, answered 401 so the client refreshes:
// in the table service's form under "/rest/v1", in the auth service's form elsewhere.
LocalReply refusedToken(const QString& path, TokenProblem problem);

} // namespace plumora::LocalAuthReplies
