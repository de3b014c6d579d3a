#pragma once

#include "PlumoraCore/Models/PlumoraCollectionState.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QString>

#include <set>

namespace plumora {

// The part accessories the user owns whole through the shop: none while "accessoryParts" is not
// enabled, else those the collection keeps as bought. The shop catalog's owned part accessories
// are not counted yet: the collection's store is the whole answer.
std::set<QString> shopOwnedPartAccessoryIDs(const PlumoraFeatureFlags& flags,
                                            const PlumoraCollectionState& collection);

} // namespace plumora
