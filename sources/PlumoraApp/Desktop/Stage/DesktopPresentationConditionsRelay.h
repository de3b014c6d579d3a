#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;

// The presentation conditions as the stage's parts hold them from their construction on. They are
// autonomy's context monitor, which is built from the placement and the responses that read them:
// the stage's composition makes the relay first and hands it to them, and autonomy's composition
// joins the monitor for its lifetime (Joined). Until one joins, and after it leaves, the answers
// are those of a desktop without the monitor (see DesktopPresentationConditions). Main thread.
class DesktopPresentationConditionsRelay final : public DesktopPresentationConditions,
                                                 public JoinedRelay<const DesktopPresentationConditions>
{
public:
    // Both outlive the relay; they answer whether the companion can be drawn without the monitor.
    struct Parts
    {
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
    };

    explicit DesktopPresentationConditionsRelay(const Parts& parts);

    bool companionSelectorOverlayPromoted() const override;
    bool browserAwarenessSuppressesOverlay() const override;
    bool browserAwarenessSuppressionIndicatorVisible() const override;
    bool browserAwarenessSuppressionOverlayPromoted() const override;
    bool activeCompanionCanRender() const override;
    bool preAuthIntroActive() const override;
    bool onboardingOwnsStage() const override;

private:
    const CompanionSceneModel& m_scene;
    const DesktopStageModel& m_stage;
};

} // namespace plumora
