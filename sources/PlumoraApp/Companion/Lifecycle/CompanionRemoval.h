#pragma once

#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <memory>

namespace plumora {

class CompanionActivation;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionStatsModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopLandingController;
class DesktopStageModel;
class PlacementModel;
class UserDefaults;

// Takes the active companion away when the user signs out: stops a running change, closes the
// selector, the chat and the camera, and clears the selected pack, leaving the placement at the
// desktop (also in the defaults). The animated form first runs the companion off the nearer edge
// of the stage, or lets it retreat into the notch. It is also the companion's side of signing in
// and out for the account: the selector, the selected pack and the petting counts. Main thread.
class CompanionRemoval : public QObject, public AccountCompanionSteps
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        CompanionSceneModel& scene;
        CompanionPackSelection& selection;
        DesktopStageModel& stage;
        PlacementModel& placement;
        DesktopChatModel& chat;
        DesktopLandingController& landing;
        const CompanionAnimationResolution& resolution;
        CompanionSwapChoreography& swap;
        CompanionActivation& activation;
        CompanionStatsModel& stats;
        // The owners of steps built above this library, through the relays their compositions join.
        AccountChatStepsRelay& chatSteps;
        CompanionSwapStage& walks;
        CompanionNotchPresence& notchPresence;
        CompanionRemovalCamera& camera;
    };
    static constexpr double runHoldMarginSeconds = 1.0;

    // Every part outlives the removal.
    explicit CompanionRemoval(const Parts& parts, QObject* parent = nullptr);
    ~CompanionRemoval() override;

    // Ends once the companion is gone; `animated` takes it off the stage first. A removal asked
    // for while one runs replaces it.
    QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated) override;

    // Ends the conversation through the history; without it still empties what the chat model and
    // the stage show of it (the draft, the attachments, the reply preview, the bubbles, the
    // presence line).
    static void clearConversation(AccountChatStepsRelay& history, DesktopChatModel& chat,
                                  DesktopStageModel& stage);

    // AccountCompanionSteps, the rest.
    void dismissCompanionSelector() override;
    // The behaviour drive follows the profile on its own (its store reloads when the state user
    // key changes), so nothing is done here.
    void loadDriveForCurrentUser(const QDateTime&) override {}
    void loadCompanionForSignedInUser() override;
    std::optional<QString> selectedPackID() const override;
    QCoro::Task<> loadCompanionStats(std::function<bool()> isCurrent) override;
    void resetCompanionStatsForGuest() override;

Q_SIGNALS:
    void removalFinished();

private:
    QCoro::Task<> remove(TaskContext context, bool animated, std::shared_ptr<bool> done);
    void clearDesktopChat();
    QCoro::Task<> takeCompanionOffStage(TaskContext context);
    QCoro::Task<> runActiveDesktopCompanionOffscreenForSignOut(TaskContext context);
    QCoro::Task<> waitForNotchCompanionRetreat(TaskContext context, CompanionNotchPresenceState from);
    void clearCompanion();

    Parts m_parts;
    // Last: destroyed first.
    SerialTask m_removal;
};

} // namespace plumora
