#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <memory>

namespace plumora {

class AccountChatSteps;
class CompanionActivation;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopLandingController;
class DesktopStageModel;
class PlacementModel;
class UserDefaults;

// Takes the active companion away when the user signs out: stops a running change, closes the
// selector, the chat and the camera, and clears the selected pack, leaving the placement at the
// desktop (also in the defaults). The animated form first runs the companion off the nearer edge
// of the stage, or lets it retreat into the notch. Main thread.
class CompanionRemoval : public QObject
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
    };
    // The later owners of the steps; each may stay null.
    struct Neighbours
    {
        AccountChatSteps* chat = nullptr;
        CompanionSwapStage* stage = nullptr;
        CompanionNotchPresence* notchPresence = nullptr;
    };

    static constexpr double runHoldMarginSeconds = 1.0;

    // Every part outlives the removal.
    explicit CompanionRemoval(const Parts& parts, QObject* parent = nullptr);
    ~CompanionRemoval() override;

    Neighbours& neighbours() { return m_neighbours; }

    // Ends once the companion is gone; `animated` takes it off the stage first. A removal asked
    // for while one runs replaces it.
    QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated);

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
    Neighbours m_neighbours;
    // Last: destroyed first.
    SerialTask m_removal;
};

} // namespace plumora
