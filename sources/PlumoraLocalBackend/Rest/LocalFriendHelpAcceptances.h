#pragma once

#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <QString>

namespace plumora {

// Whether a friend of `userId` answered that user's own earlier help request for the accessory
// `accessoryID` with an acceptance, in any of the user's friendships. The messages name the
// accessory for people ("Star Cape"), the grant by id ("star_cape"): the two are the same
// accessory when both, lower-cased with every run of other characters made one "_", agree.
bool friendAcceptedOwnHelpRequest(LocalRestService& rest, const QString& userId, const QString& accessoryID);

// An accessory's name or id in that common form.
QString helpAccessoryIDOfName(const QString& accessoryName);

} // namespace plumora
