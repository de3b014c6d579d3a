#pragma once

#include "PlumoraCore/Models/PlumoraCollectionState.h"
#include "PlumoraCore/Models/PlumoraEmberState.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include <QString>

#include <optional>

namespace plumora::ProgressionSyncMerge {

// How the engagement ledgers of this machine and of the backend become one when both sides
// hold one. Each merge answers the other side when one side is absent. Pure: only the fixed
// collection catalog is read.

std::optional<PlumoraEmberState> mergeEmber(const std::optional<PlumoraEmberState>& local,
                                            const std::optional<PlumoraEmberState>& remote);
std::optional<PlumoraCollectionState> mergeCollection(const std::optional<PlumoraCollectionState>& local,
                                                      const std::optional<PlumoraCollectionState>& remote);
std::optional<PlumoraGrantLedgerState> mergeGrants(const std::optional<PlumoraGrantLedgerState>& local,
                                                   const std::optional<PlumoraGrantLedgerState>& remote);

// Parts counted plus the parts every completed accessory needs.
qint64 collectionTotalProgress(const PlumoraCollectionState& state);
// The target of two sides with equal progress: the earlier in the catalog's order; the answer
// does not depend on which side is passed first when the two differ.
std::optional<QString> deterministicTarget(const std::optional<QString>& local,
                                           const std::optional<QString>& remote);

} // namespace plumora::ProgressionSyncMerge
