#include "PlumoraApp/Progression/Sync/ProgressionSyncLocalState.h"

namespace plumora::ProgressionSyncLocalState {

bool localCompanionStateIsMeaningful(const PlumoraLocalCompanionV1State& state)
{
    return state != PlumoraLocalCompanionV1State{};
}

bool localAccountStateIsMeaningful(const PlumoraLocalAccountV1State& state)
{
    return state != PlumoraLocalAccountV1State{};
}

bool isLater(const std::optional<QDateTime>& time, const std::optional<QDateTime>& other)
{
    return time && (!other || *time > *other);
}

} // namespace plumora::ProgressionSyncLocalState
