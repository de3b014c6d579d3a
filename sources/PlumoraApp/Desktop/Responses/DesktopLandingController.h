#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"
#include "PlumoraCore/Stage/DesktopThrowLaunch.h"

#include <QObject>

#include <optional>

namespace plumora {

class CompanionConversationComposite;
class DesktopAutonomyRequests;
class DesktopAutonomy;
class AppStatusModel;
class CompanionLandingChoices;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopFlightRunner;
class DesktopResponseController;
class DesktopSettling;
class DesktopStageModel;
class DesktopThrowClips;
class RandomSource;
struct CompanionAnimationPlayback;

// The companion's flight after the user lets go of it (or it drops out of the notch), and its
// reaction once it is back on the floor: an animation, perhaps a line, a status, and how long
// autonomy leaves it alone. A flight belongs to one motion sequence; any newer motion takes the
// figure from it and its landing is never delivered.
class DesktopLandingController : public QObject
{
    Q_OBJECT

public:
    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        // The composer a landing closes and the companion's name in its status line.
        DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        DesktopResponseController& responses;
        AppStatusModel& status;
        RandomSource& random;
        // The landing reactions, the hard landing's emote and clips.
        const CompanionLandingChoices& landingChoices;
        // The conversation a landing leaves the stage to.
        CompanionConversationComposite& conversationComposite;
        // Holds the figure as it lands, settles a cut-short flight, restores the idle pose.
        DesktopSettling& settling;
        // The launch and glide clips of a throw.
        const DesktopThrowClips& clips;
        DesktopFlightRunner& flight;
        // The landing lines and whether one may be spoken.
        DesktopAutonomy& autonomy;
        // Where the user put the companion down.
        DesktopAutonomyRequests& autonomyRequests;
    };

    explicit DesktopLandingController(Parts parts, QObject* parent = nullptr);
    ~DesktopLandingController() override;

    // Freezes the figure where it is, plays the launch or glide, and starts the flight.
    void launchDesktopThrow(const DesktopThrowRelease& release);
    void triggerLandingResponse(DesktopLandingResponseContext context, bool touchdownAnimationPlayed);
    // Ends a running flight at once, back on the surface under the figure.
    void cancelDesktopPhysics();
    bool desktopPhysicsRunning() const { return m_physicsTask.isRunning(); }
    // Runs another figure motion (the moves between desktop and notch) as the one physics task,
    // ending the flight before it.
    void startDesktopPhysics(TaskBody body);

private:
    void reactToLanding(DesktopLandingResponseContext context);
    void reactToHardLanding(bool touchdownAnimationPlayed);
    std::optional<QString> hardLandingAnimationName(bool touchdownAnimationPlayed) const;
    std::optional<QString> highFallClipName() const;
    std::optional<QString> landingLine(DesktopLandingResponseContext context);
    void applyLandingTiming(const CompanionAnimationPlayback& playback, double holdSeconds);
    void setEmote(const QString& emote);

    DesktopStageModel& m_stage;
    DesktopAutonomy& m_autonomy;
    DesktopAutonomyRequests& m_autonomyRequests;
    CompanionSceneModel& m_scene;
    DesktopChatModel& m_chat;
    CompanionPlaybackModel& m_playback;
    DesktopResponseController& m_responses;
    AppStatusModel& m_status;
    RandomSource& m_random;
    const CompanionLandingChoices& m_landingChoices;
    CompanionConversationComposite& m_conversationComposite;
    DesktopSettling& m_settling;
    const DesktopThrowClips& m_clips;
    DesktopFlightRunner& m_flight;
    // Declared last: destroyed first, so a flight still in the air never sees a dead member.
    SerialTask m_physicsTask;
};

} // namespace plumora
