#include "PlumoraApp/Social/Friends/CompanionFigureForFriends.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"

namespace plumora {

CompanionFigureForFriends::CompanionFigureForFriends(Parts parts)
    : m_scene(parts.scene), m_activities(parts.activities), m_performer(parts.performer)
{
}

bool CompanionFigureForFriends::livesOnDesktop() const
{
    return m_scene.activePlacement() == CompanionPlacement::desktop;
}

bool CompanionFigureForFriends::inPhasedActivityWithExit() const
{
    const auto activity = m_activities.currentDesktopPhasedActivityDescriptor();
    return activity && activity->phase3;
}

bool CompanionFigureForFriends::seatedWithStandUp() const
{
    return m_activities.currentDesktopSitStandUpAnimationName().has_value();
}

bool CompanionFigureForFriends::baseIsPhasedActivityWindDown() const
{
    return m_activities.currentDesktopBaseIsPhasedActivityWindDown();
}

std::optional<QString> CompanionFigureForFriends::restingPoseExitAnimationName() const
{
    if (const auto activity = m_activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3)
        return activity->phase3;
    return m_activities.currentDesktopSitStandUpAnimationName();
}

void CompanionFigureForFriends::windDownDesktopPhasedActivity()
{
    m_performer.windDownDesktopPhasedActivityForConversationIfNeeded();
}

} // namespace plumora
