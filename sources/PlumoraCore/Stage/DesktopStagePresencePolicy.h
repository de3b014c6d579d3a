#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <optional>

namespace plumora {

// Why the companion stays off the desktop stage.
enum class DesktopOffstageReason {
    noCompanion,
    sceneLoading,
    notchPlacement,
    placementTransition,
    companionSwap,
    crossDisplayTransit,
    suppressed,
    onboarding
};

PLUMORA_JSON_TEXT_ENUM(DesktopOffstageReason, {DesktopOffstageReason::noCompanion, "noCompanion"},
                       {DesktopOffstageReason::sceneLoading, "sceneLoading"},
                       {DesktopOffstageReason::notchPlacement, "notchPlacement"},
                       {DesktopOffstageReason::placementTransition, "placementTransition"},
                       {DesktopOffstageReason::companionSwap, "companionSwap"},
                       {DesktopOffstageReason::crossDisplayTransit, "crossDisplayTransit"},
                       {DesktopOffstageReason::suppressed, "suppressed"},
                       {DesktopOffstageReason::onboarding, "onboarding"})

// Where the companion stands with respect to the desktop stage: off it for a reason, walking on
// from beyond the floor's edge, or on it.
class DesktopStagePresence
{
public:
    enum class Kind { offstage, entering, onstage };

    static DesktopStagePresence offstage(DesktopOffstageReason reason) { return {Kind::offstage, reason}; }
    static DesktopStagePresence entering() { return {Kind::entering, std::nullopt}; }
    static DesktopStagePresence onstage() { return {Kind::onstage, std::nullopt}; }

    Kind kind() const { return m_kind; }
    // Only for `offstage`.
    std::optional<DesktopOffstageReason> offstageReason() const { return m_reason; }

    bool operator==(const DesktopStagePresence&) const = default;

private:
    DesktopStagePresence(Kind kind, std::optional<DesktopOffstageReason> reason)
        : m_kind(kind), m_reason(reason)
    {
    }
    Kind m_kind;
    std::optional<DesktopOffstageReason> m_reason;
};

namespace DesktopStagePresencePolicy {

// The facts the decision reads, filled by the model at the moment of evaluation.
struct Context
{
    bool isDesktopPlacement = false;
    bool hasSelectedPack = false;
    bool hasCompanionScene = false;
    bool hasPlacementTransition = false;
    bool hasCompanionSwapTask = false;
    bool hasCrossDisplayTransit = false;
    bool isOverlaySuppressed = false;
    // The onboarding runs an active phase and is not parked waiting for the voice hotkey.
    bool onboardingOwnsStage = false;
};

// The one reason that keeps the companion off the stage, by fixed priority; none when it may
// stand there.
std::optional<DesktopOffstageReason> offstageReason(const Context& context);

// The presence for a reason (or none) and the figure's current floor progress: on stage within
// 0...1 inclusive, otherwise entering.
DesktopStagePresence presence(std::optional<DesktopOffstageReason> reason, double currentProgress);

} // namespace DesktopStagePresencePolicy

} // namespace plumora
