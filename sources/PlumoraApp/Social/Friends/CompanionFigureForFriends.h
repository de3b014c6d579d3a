#pragma once

#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"

namespace plumora {

class CompanionDesktopActivityQueries;
class CompanionSceneModel;
class DesktopLocomotionActivityPerformer;

// The desktop companion as the friends choreography sees it: its placement and what its base
// track plays, and the activities that wind it down.
class CompanionFigureForFriends final : public FriendChoreographyFigure
{
public:
    struct Parts
    {
        const CompanionSceneModel& scene;
        const CompanionDesktopActivityQueries& activities;
        DesktopLocomotionActivityPerformer& performer;
    };

    explicit CompanionFigureForFriends(Parts parts);

    bool livesOnDesktop() const override;
    bool inPhasedActivityWithExit() const override;
    bool seatedWithStandUp() const override;
    bool baseIsPhasedActivityWindDown() const override;
    std::optional<QString> restingPoseExitAnimationName() const override;
    void windDownDesktopPhasedActivity() override;

private:
    const CompanionSceneModel& m_scene;
    const CompanionDesktopActivityQueries& m_activities;
    DesktopLocomotionActivityPerformer& m_performer;
};

} // namespace plumora
