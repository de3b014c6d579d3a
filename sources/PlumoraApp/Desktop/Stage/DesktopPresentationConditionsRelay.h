#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;

// The presentation conditions as the stage's parts hold them from their construction on. They are
// autonomy's context monitor, which is built from the placement and the responses that read them:
// the stage's composition makes the relay first and hands it to them, and autonomy's composition
// joins the monitor for its lifetime (Joined). Until one joins, and after it leaves, the answers
// are those of a desktop without the monitor (see DesktopPresentationConditions). Main thread.
class DesktopPresentationConditionsRelay final : public DesktopPresentationConditions
{
public:
    // Both outlive the relay; they answer whether the companion can be drawn without the monitor.
    DesktopPresentationConditionsRelay(const CompanionSceneModel& scene, const DesktopStageModel& stage);
    DesktopPresentationConditionsRelay(const DesktopPresentationConditionsRelay&) = delete;
    DesktopPresentationConditionsRelay& operator=(const DesktopPresentationConditionsRelay&) = delete;

    // `conditions` answer while this lives; the ones that answered before answer again after.
    class Joined
    {
    public:
        Joined(DesktopPresentationConditionsRelay& relay, const DesktopPresentationConditions& conditions);
        ~Joined();
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        DesktopPresentationConditionsRelay& m_relay;
        const DesktopPresentationConditions* const m_previous;
    };

    // The conditions that answer now; null while none joined.
    const DesktopPresentationConditions* joined() const { return m_conditions; }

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
    const DesktopPresentationConditions* m_conditions = nullptr;
};

} // namespace plumora
