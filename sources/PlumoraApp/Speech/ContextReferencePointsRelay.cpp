#include "PlumoraApp/Speech/ContextReferencePointsRelay.h"

namespace plumora {

const std::vector<ContextReferencePoint>& ContextReferencePointsRelay::contextReferencePoints() const
{
    static const std::vector<ContextReferencePoint> none;
    return target() ? target()->contextReferencePoints() : none;
}

} // namespace plumora
