#pragma once

#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QString>

#include <exception>

namespace plumora {

// What kind of failure a friends backend call ended in: the refusal the backend named, "not
// signed in", or, for anything else (time-outs, no connection, no configuration), a network
// problem.
PlumoraFriendRequestError plumoraFriendRequestError(const std::exception_ptr& error);

// The one status sentence for a failed friends call: the kind's sentence, or for a network
// problem `fallbackVerb` + " failed. Check your connection and try again."
QString friendErrorStatus(const std::exception_ptr& error, const QString& fallbackVerb);

} // namespace plumora
