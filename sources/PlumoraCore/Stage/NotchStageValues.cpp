#include "PlumoraCore/Stage/NotchStageValues.h"

namespace plumora {

const NotchActivityResolved* NotchActivityPlan::activity(NotchActivityKind kind) const
{
    for (const NotchActivityResolved& resolved : activities)
        if (resolved.kind == kind)
            return &resolved;
    return nullptr;
}

} // namespace plumora
