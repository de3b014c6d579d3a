#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"
#include "PlumoraCore/Stage/DesktopThrowLaunch.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"
#include "PlumoraCore/Stage/DockPlatformGeometry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

// What the desktop parts ask of the parts that own the companion's movement, animation choice,
// autonomy, speech and the panels around them. The hub hands each in once its owner exists;
// every pointer may be null, and a call to an absent one is skipped (a question gets the answer
// written beside it).

// Walks, perches and the figure's interpolated place (the locomotion part).
class DesktopLocomotion
{
public:
    virtual ~DesktopLocomotion();
    // Freezes the figure where its running motion has it now and drops that motion.
    virtual void holdDesktopPosition() = 0;
    // The figure's progress at `at`, with a running motion interpolated. Absent: the stored
    // progress.
    virtual double currentDesktopProgress(const QDateTime& at) const = 0;
    // Back to an idle playback of the pack, a full-body one when asked and available.
    virtual void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) = 0;
    // Puts the lift back on the surface under the figure after its flight was cut short.
    virtual void settleLiftAfterFlight() = 0;
    // Ends a walk between displays that was in progress.
    virtual void clearDesktopCrossDisplayTransit() = 0;
};

// A flight from its launch until the figure is on a surface again.
struct DesktopFlight
{
    DesktopThrowLaunch launch;
    bool thrown = false;
    std::optional<QString> glideAnimationName;
    // The motion sequence the flight belongs to; a newer one takes the figure from it.
    std::uint64_t sequenceID = 0;
    std::optional<DockPlatformGeometry> dockPlatform;
};

struct DesktopFlightOutcome
{
    // The figure came down on a surface (a cut-short flight has not).
    bool landed = false;
    // It fell from too high or hit too fast.
    bool hardLanding = false;
};

// The companion's performances over time (the orchestration part).
class CompanionOrchestration
{
public:
    virtual ~CompanionOrchestration();
    virtual void disableContinuousSpeechListening() = 0;
    // Wakes the resting companion to bring up its queued reminder.
    virtual void wakeFromQueuedReminder() = 0;
    // Cancels a running fall into sleep, wake-up or rest transition.
    virtual void cancelDesktopSleepTransition() = 0;
    // The pack's sleep loop for a scheduled rest.
    virtual CompanionAnimationPlayback scheduledRestPlayback() const = 0;
    // The selected pack's launch and glide clips of a throw, from its pickup variants.
    virtual std::optional<QString> pickupThrowLaunchAnimationName() const = 0;
    virtual std::optional<QString> pickupThrowGlideAnimationName() const = 0;
    // Speaks a desktop thought while the request is current by generation and pack.
    virtual QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                         std::optional<QString> requestPackID,
                                                         bool marksAmbientSpeechCooldownOnPlaybackStart) = 0;
    // Walk, trot or run for a distance in the current context.
    virtual DesktopTravelPace preferredTravelPace(double distance, CompanionContextCategory category) = 0;
    // Steps the flight every frame, moving the figure, until it is down or `context` is
    // cancelled (then it answers at once with `landed` false).
    virtual QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) = 0;
};

// The choice of animations by meaning (the animation semantics part).
class CompanionAnimationChoice
{
public:
    virtual ~CompanionAnimationChoice();
    // The reaction to a soft, tossed or notch landing.
    virtual CompanionAnimationPlayback
    landingReactionPlayback(DesktopLandingResponseContext context) const = 0;
    // The emote of the first reaction the pack supports among frustration, tired and comfort
    // (frustration when none).
    virtual QString hardLandingReactionEmote() const = 0;
    // A full-body sad, angry or tired clip; `excludingFallbackRoles` leaves out the roles a hard
    // landing must not fall back to.
    virtual std::optional<QString> fullBodyUpsetAnimationName(bool excludingFallbackRoles) const = 0;
    // The pack's clip for a high, or else an ordinary, impact after a pickup.
    virtual std::optional<QString> pickupImpactAnimationName() const = 0;
    virtual std::optional<QString> fullBodyIdleAnimationName() const = 0;
    // The selected pack's clip for a role name ("jump").
    virtual std::optional<QString> runtimeAnimationName(const QString& role) const = 0;
    // A conversation is engaged on the desktop.
    virtual bool desktopConversationEngaged() const = 0;
    virtual void refreshConversationCompositeForBaseChangeIfActive() = 0;
};

// Autonomy and its commentary (the autonomy part).
class DesktopAutonomy
{
public:
    virtual ~DesktopAutonomy();
    // Where the user last put the companion down.
    virtual void setUserHotspotProgress(double progress) = 0;
    // The line pool of a landing; each line at most 96 characters.
    virtual QStringList landingReactionCandidates(DesktopLandingResponseContext context) const = 0;
    // The line, trimmed, when the talkativeness chance lets a landing line through; else none.
    virtual std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) = 0;
    // Whether autonomy lets a line be spoken aloud as ambient speech now.
    virtual bool allowsAmbientSpeech(const QString& line) const = 0;
    virtual void applyDesktopSleepCommentaryCycle() = 0;
    virtual void applyNotchSleepPresence(bool syncPlayback) = 0;
    // The quiet perch playback a finished response returns to on a perch.
    virtual CompanionAnimationPlayback quietPerchPlayback() const = 0;
    virtual CompanionContextCategory currentContextCategory() const = 0;
    // Shows the companion crowned at the notch (its resting presence there).
    virtual void showNotchPresenceCrown() = 0;
    // The Dock as a platform, if there is one.
    virtual std::optional<DockPlatformGeometry> desktopDockPlatform() const = 0;
    // Measures the Dock of the current screen again.
    virtual void refreshDockPlatformGeometry() = 0;
};

// The sign-in sheet (the account part).
class RegistrationGate
{
public:
    virtual ~RegistrationGate();
    virtual void presentRegistrationGate(const QString& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
};

// What other features have on the desktop that changes where and whether the overlay shows.
// Absent: nothing of theirs is shown, browser content allows the overlay, and the companion can
// be drawn while a pack is selected for a user who may use the companion features.
class DesktopPresentationConditions
{
public:
    virtual ~DesktopPresentationConditions();
    // The companion selector shows in its full-screen form.
    virtual bool companionSelectorOverlayPromoted() const = 0;
    // Browser awareness hides the overlay on sensitive content.
    virtual bool browserAwarenessSuppressesOverlay() const = 0;
    virtual bool browserAwarenessSuppressionIndicatorVisible() const = 0;
    virtual bool browserAwarenessSuppressionOverlayPromoted() const = 0;
    // A pack is selected and the companion may be drawn.
    virtual bool activeCompanionCanRender() const = 0;
};

// Speech and the notch presentation (the speech and chat parts).
class CompanionSpeechControl
{
public:
    virtual ~CompanionSpeechControl();
    // Speech on an ambient surface (a desktop thought or the notch presence) is playing.
    virtual bool ambientSpeechPlaying() const = 0;
    // The companion speaks at the notch (on the notch presence surface, or notch speech runs).
    virtual bool notchSpeechPlaying() const = 0;
    virtual void stopCompanionSpeechPlayback(bool restoreVisualState) = 0;
    // Makes pending notch phrases stale.
    virtual void invalidateNotchSpeech() = 0;
};

// The neighbours of the desktop parts, one place for the hub to hand them in as their owners
// are built. Each may stay null.
struct DesktopNeighbours
{
    DesktopLocomotion* locomotion = nullptr;
    CompanionOrchestration* orchestration = nullptr;
    CompanionAnimationChoice* animationChoice = nullptr;
    RegistrationGate* registrationGate = nullptr;
    CompanionSpeechControl* speech = nullptr;
};

} // namespace plumora
