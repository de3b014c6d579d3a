#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class MenuPanelHost;
class RandomSource;

// What a click on the figure, the action menu and the poke reactions ask of the parts around
// the controller. The hub hands over what exists; a missing one skips its steps (a question
// gets the answer written beside it).

// How the figure stands and moves, where it lives and the panel around it (locomotion,
// placement and the menu). Absent: the figure is left as it is.
class DesktopTapStage
{
public:
    virtual ~DesktopTapStage();
    // A move between the notch and the desktop is under way.
    virtual bool placementTransitionActive() const = 0;
    virtual void togglePlacement() = 0;
    virtual void revealDesktopFromNotch() = 0;
    virtual void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                      bool refreshIdleVariant) = 0;
    virtual void holdDesktopPosition() = 0;
    virtual void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) = 0;
    virtual bool preservesGroundedDesktopPoseWhilePaused() const = 0;
    // The base clip is one of the pack's idle variants that plays once.
    virtual bool currentBaseIsOneShotIdle() const = 0;
    // The menu panel shows its home tab next time.
    virtual void showHomeMenuTab() = 0;
    // Why the companion features are refused, while access is blocked.
    virtual std::optional<QString> appAccessBlockedMessage() const = 0;
};

// How the poke counter's reactions reach the figure (responses, locomotion, speech, the
// desktop's accessibility settings).
class PokeSpamStage
{
public:
    enum class Pose { sleeping, seated, other };

    virtual ~PokeSpamStage();
    virtual Pose desktopSettledPose() const = 0;
    virtual bool reduceMotion() const = 0;
    virtual void triggerDesktopResponse(const CompanionAnimationPlayback& playback, const QString& status,
                                        const std::optional<QString>& presenceMessage, double holdSeconds,
                                        bool dismissMenu) = 0;
    virtual void queueDesktopThoughtSpeech(const QString& line) = 0;
    virtual void beginDesktopWalk(const DesktopTravelPlan& plan) = 0;
    virtual void completeDesktopWalk(double progress) = 0;
    // The exit clip of the phased activity the figure is in.
    virtual std::optional<QString> phasedActivityExitAnimationName() const = 0;
};

// The radial buttons whose features come later. Absent: the button does nothing.
class DesktopRadialActions
{
public:
    virtual ~DesktopRadialActions();
    virtual void openDesktopCameraCapture() = 0;
    virtual void toggleDesktopAudioMuted() = 0;
    // Voice responses are off or the output volume is at most 0.005.
    virtual bool desktopAudioMuted() const = 0;
    virtual void openProfileEditorFromDesktop() = 0;
};

struct DesktopTapPorts
{
    DesktopTapStage* stage = nullptr;
    PokeSpamStage* poke = nullptr;
    DesktopRadialActions* radial = nullptr;
    // The menu panel of the tray; absent (no shell) the panel does not open.
    MenuPanelHost* menuPanel = nullptr;
    // Clip choices of the poke reactions; absent, the reactions play no clip.
    CompanionAnimationResolution* resolution = nullptr;
    // Line picks; absent, the first line.
    RandomSource* random = nullptr;
};

} // namespace plumora
