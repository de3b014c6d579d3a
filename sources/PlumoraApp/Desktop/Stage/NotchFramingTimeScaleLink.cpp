#include "PlumoraApp/Desktop/Stage/NotchFramingTimeScaleLink.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"

namespace plumora {

NotchFramingTimeScaleLink::NotchFramingTimeScaleLink(CompanionPlaybackModel& playback)
    : m_joined(playback.notchFramingRelay(), *this)
{
}

double NotchFramingTimeScaleLink::notchAnimationTimeScale(const CompanionPack* pack) const
{
    return NotchCompanionFramingPolicy::framing(pack).notchAnimationTimeScale;
}

} // namespace plumora
