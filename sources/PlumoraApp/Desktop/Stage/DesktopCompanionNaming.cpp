#include "PlumoraApp/Desktop/Stage/DesktopCompanionNaming.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

QString desktopCompanionName(const DesktopNeighbours& neighbours, const CompanionSceneModel& scene)
{
    if (neighbours.naming)
        return neighbours.naming->companionName();
    if (const CompanionPack* pack = scene.selectedPack())
        return pack->displayName();
    return QStringLiteral("Sample Companion");
}

} // namespace plumora
