#pragma once

#include "PlumoraCore/Models/PlumoraCollectionState.h"
#include "PlumoraCore/Models/PlumoraEmberState.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include <optional>

namespace plumora {

// One user's ember, collection and grant records gathered to travel together as the
// "engagement" member of the account's inventory ledger. An absent member means the sender
// carried no record of that kind, which is not the same as an empty record.
struct PlumoraEngagementLedgerState
{
    std::optional<PlumoraEmberState> ember;
    std::optional<PlumoraCollectionState> collection;
    std::optional<PlumoraGrantLedgerState> grants;

    bool operator==(const PlumoraEngagementLedgerState&) const = default;
    static constexpr auto jsonFields()
    {
        using E = PlumoraEngagementLedgerState;
        return std::tuple{record::field("ember", &E::ember), record::field("collection", &E::collection),
                          record::field("grants", &E::grants)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraEngagementLedgerState);

} // namespace plumora
