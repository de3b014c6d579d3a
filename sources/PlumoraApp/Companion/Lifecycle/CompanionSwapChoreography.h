#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionOffstageRun.h"
#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class AppStatusModel;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionReactionPlaybacks;
class CompanionSceneLoading;
class CompanionSceneModel;
class CompanionSpeechPlayer;
class CompanionSpeechStateModel;
class DesktopChatModel;
class DesktopLandingController;
class DesktopResponseController;
class DesktopStageModel;
class DesktopTravelPlanner;
class PlacementModel;
class RandomSource;

// The companion change as a small scene: the outgoing companion waves goodbye and runs off the
// nearer edge of the stage, the new one is installed just beyond that edge, runs in to the
// middle and says hello, with the activation banner naming it. Without room to walk (dragged,
// in the air, mid-move) the two lines are said in place; from the notch the new companion drops
// to the desktop and greets there. The new pack's scenes load from the start, in parallel with
// the farewell. After each wait the swap checks that it still makes sense and otherwise ends
// quietly where it is. One swap at a time; main thread.
class CompanionSwapChoreography : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        CompanionPackSelection& selection;
        DesktopStageModel& stage;
        PlacementModel& placement;
        DesktopResponseController& responses;
        DesktopLandingController& landing;
        DesktopTravelPlanner& travel;
        const CompanionAnimationResolution& resolution;
        const CompanionReactionPlaybacks& reactions;
        DesktopChatModel& chat;
        AppStatusModel& status;
        const CompanionSpeechStateModel& speech;
        // The owners of steps built above this library, through the relays their compositions join.
        CompanionSwapStage& walks;
        CompanionNotchPresence& notchPresence;
        CompanionSwapResets& resets;
        // The speech audio; null without an audio output.
        const CompanionSpeechPlayer* speechAudio = nullptr;
    };
    static constexpr double responseHoldSeconds = 3.2;
    static constexpr double gracefulFarewellHoldSeconds = 2.6;
    static constexpr double turnHoldSeconds = 2.2;
    static constexpr double leaveHoldSeconds = 4.0;
    static constexpr double entryPauseSeconds = 0.35;
    static constexpr double entryTargetProgress = 0.5;
    static constexpr double notchSettleSeconds = 6.0;
    static constexpr double beatPollSeconds = 0.04;

    // Every part outlives the choreography.
    explicit CompanionSwapChoreography(const Parts& parts, QObject* parent = nullptr);
    ~CompanionSwapChoreography() override;

    // Starts the change to `pack`; a running change is replaced (activation refuses while one runs).
    void startCompanionSwap(const CompanionPack& pack);
    // A change runs; cleared when it ends, whether it ran to the end or stopped on the way.
    bool companionSwapRunning() const { return m_running; }
    // Asks a running change to stop at its next check; it installs nothing after this.
    void cancelCompanionSwap();

    // The lines and the greeting (empty pools give the fallback lines).
    QString companionSwapFarewellLine() const;
    QString companionSwapArrivalLine() const;
    CompanionAnimationPlayback companionSwapGreetingPlayback(const QString& emote) const;

Q_SIGNALS:
    void companionSwapRunningChanged();
    // What belonged to the outgoing companion is being cleared; features above this library
    // clear their share on it.
    void outgoingCompanionStateCleared();

private:
    struct Preload;
    enum class Guard { full, walking, arrival };

    QCoro::Task<> performCompanionSwap(TaskContext context, CompanionPack pack, std::uint64_t generation);
    QCoro::Task<> performDesktopCompanionSwap(TaskContext context, CompanionPack pack,
                                              std::shared_ptr<Preload> preload);
    QCoro::Task<> performGracefulCompanionSwap(TaskContext context, CompanionPack pack,
                                               std::shared_ptr<Preload> preload);
    QCoro::Task<> performSequentialNotchCompanionSwap(TaskContext context, CompanionPack pack,
                                                      std::shared_ptr<Preload> preload);
    QCoro::Task<> runOff(TaskContext context, CompanionOffstageRun::Exit exit, double progress);
    QCoro::Task<> runIn(TaskContext context);
    QCoro::Task<> waitForCompanionSwapSpeechBeat(TaskContext context, CompanionSpeechSurface surface,
                                                 double minimumSeconds, double maximumSeconds);
    QCoro::Task<> waitForNotchDropToSettle(TaskContext context);

    std::shared_ptr<Preload> startPreload(const CompanionPack& pack);
    static QCoro::Task<> preloadScene(TaskContext context, CompanionSceneLoading& loading, CompanionPack pack,
                                      std::shared_ptr<Preload> preload);
    // Waits for the preload; false when the swap was cancelled meanwhile.
    QCoro::Task<bool> waitForPreload(TaskContext context, std::shared_ptr<Preload> preload);
    // Waits for the preload and installs the pack with what it loaded; false when the swap was
    // cancelled meanwhile (then nothing is installed).
    QCoro::Task<bool> installPreloadedPack(TaskContext context, CompanionPack pack,
                                           std::shared_ptr<Preload> preload);
    void clearOutgoingCompanion();
    bool guardHolds(const TaskContext& context, Guard guard) const;
    void sayFarewell(double holdSeconds);
    void greetOnDesktop();
    void presentNotchCompanionSwapPhrase(const QString& phrase, const QString& status);
    void presentBannerForInstalledPack();
    void placeNewcomerOffstage(CompanionOffstageRun::Exit exit);
    void clearStageAfterRunOff();
    void extendInteractionHold(double seconds);
    QString companionName() const;
    std::optional<double> firstRunVariantSpeed(std::optional<QString>* animation) const;
    void finishSwap(std::uint64_t generation);

    Parts m_parts;
    bool m_running = false;
    GenerationCounter m_generation;
    // Last: destroyed first, so the routine never outlives what it touches.
    SerialTask m_swapTask;
};

} // namespace plumora
