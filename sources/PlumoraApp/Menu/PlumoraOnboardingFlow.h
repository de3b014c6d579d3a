#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

#include <QString>

#include <optional>

namespace plumora {

// Where an onboarding run stands. The declaration order matters: the in-progress phases are the
// run from `preparing` to `extendedWake`.
enum class PlumoraOnboardingPhase {
    idle,
    preparing,
    entrance,
    openRadialMenu,
    radialTour,
    chatHandoff,
    preAuthWakeIntro,
    extendedArrival,
    extendedWake,
    completed,
    skipped
};
PLUMORA_JSON_TEXT_ENUM(PlumoraOnboardingPhase, {PlumoraOnboardingPhase::idle, "idle"},
                       {PlumoraOnboardingPhase::preparing, "preparing"},
                       {PlumoraOnboardingPhase::entrance, "entrance"},
                       {PlumoraOnboardingPhase::openRadialMenu, "openRadialMenu"},
                       {PlumoraOnboardingPhase::radialTour, "radialTour"},
                       {PlumoraOnboardingPhase::chatHandoff, "chatHandoff"},
                       {PlumoraOnboardingPhase::preAuthWakeIntro, "preAuthWakeIntro"},
                       {PlumoraOnboardingPhase::extendedArrival, "extendedArrival"},
                       {PlumoraOnboardingPhase::extendedWake, "extendedWake"},
                       {PlumoraOnboardingPhase::completed, "completed"},
                       {PlumoraOnboardingPhase::skipped, "skipped"})

// An onboarding is showing: the status texts, the sign-in prompt and the companion switch treat
// "idle", "completed" and "skipped" alike, as nothing running.
constexpr bool isInProgress(PlumoraOnboardingPhase phase)
{
    return phase != PlumoraOnboardingPhase::idle && phase != PlumoraOnboardingPhase::completed &&
           phase != PlumoraOnboardingPhase::skipped;
}

// Why a full run was started. Only `automationSmoke` differs: it voices nothing and shortens
// every wait.
enum class PlumoraOnboardingTrigger { devReplayOnLaunch, manualReset, automationSmoke };

// The desktop element the current beat points at; the stage draws the highlight on it.
using PlumoraOnboardingHighlightTarget = DesktopStageHighlightTarget;
PLUMORA_JSON_TEXT_ENUM(DesktopStageHighlightTarget,
                       {DesktopStageHighlightTarget::desktopCompanion, "desktopCompanion"},
                       {DesktopStageHighlightTarget::radialChat, "radialChat"},
                       {DesktopStageHighlightTarget::radialCamera, "radialCamera"},
                       {DesktopStageHighlightTarget::radialMenu, "radialMenu"},
                       {DesktopStageHighlightTarget::radialNook, "radialNook"},
                       {DesktopStageHighlightTarget::radialMute, "radialMute"},
                       {DesktopStageHighlightTarget::chatComposer, "chatComposer"})

// The stage of the wake-up shown before sign-in; taps on the companion advance it.
enum class PreAuthOnboardingIntroStage { inactive, sleeping, nudged, waking, doruBreakIn };

// The onboarding line on screen: the coachmark's headline, what is said, and what the user is
// asked to do (absent when nothing is asked; an empty instruction is still one).
struct PlumoraOnboardingPresentation
{
    PlumoraOnboardingPhase phase = PlumoraOnboardingPhase::idle;
    QString title;
    QString body;
    std::optional<QString> instruction;

    bool operator==(const PlumoraOnboardingPresentation&) const = default;
};

size_t qHash(const PlumoraOnboardingPresentation& presentation, size_t seed = 0) noexcept;

} // namespace plumora
