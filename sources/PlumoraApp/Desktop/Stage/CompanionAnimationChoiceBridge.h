#pragma once

#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"

namespace plumora {

class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionSceneModel;

// The companion's animation parts as the desktop's landings and responses ask them: the landing
// reactions, the hard landing's emote and clips, the whole-figure idle, clips by motion key and
// the conversation composite. Main thread.
class CompanionAnimationChoiceBridge final : public CompanionAnimationChoice
{
public:
    // All outlive the adapter.
    struct Parts
    {
        // The landings, the reactions and the conversation beats.
        CompanionAnimationParts& animation;
        CompanionAnimationResolution& resolution;
        // The selected pack, whose clips answer by role name.
        const CompanionSceneModel& scene;
    };
    explicit CompanionAnimationChoiceBridge(Parts parts) : m_parts(parts) {}

    CompanionAnimationPlayback landingReactionPlayback(DesktopLandingResponseContext context) const override;
    QString hardLandingReactionEmote() const override;
    std::optional<QString> fullBodyUpsetAnimationName(bool excludingFallbackRoles) const override;
    std::optional<QString> pickupImpactAnimationName() const override;
    std::optional<QString> fullBodyIdleAnimationName() const override;
    std::optional<QString> runtimeAnimationName(const QString& role) const override;
    bool desktopConversationEngaged() const override;
    void refreshConversationCompositeForBaseChangeIfActive() override;

private:
    Parts m_parts;
};

} // namespace plumora
