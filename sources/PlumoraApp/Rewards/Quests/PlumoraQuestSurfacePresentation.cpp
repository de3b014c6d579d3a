#include "PlumoraApp/Rewards/Quests/PlumoraQuestSurfacePresentation.h"

namespace plumora {

QString PlumoraQuestSurfaceMission::featureName() const
{
    return rawValue(feature);
}

} // namespace plumora
