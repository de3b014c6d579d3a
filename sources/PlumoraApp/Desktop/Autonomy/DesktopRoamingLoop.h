#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <vector>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopAutonomyContext;
class DesktopAutonomyGates;
class DesktopBehaviorChoice;
class DesktopResponseController;
class DesktopReviewedActivities;
class DesktopStageModel;
class MenuPanelPresence;
struct DesktopAutonomyCollaborators;

// The roaming loop: pass after pass it waits while a gate is closed, brings the figure back on
// stage, winds down a running activity, and otherwise waits a breather and runs the next ambient
// behaviour. A failing pass never ends it. Main thread.
class DesktopRoamingLoop : public QObject
{
    Q_OBJECT

public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        // Its choice of a companion ends the loop's wait for one.
        const CompanionSceneModel& scene;
        const MenuPanelPresence& menu;
        DesktopResponseController& responses;
        DesktopAutonomyGates& gates;
        DesktopAutonomyContext& context;
        DesktopBehaviorChoice& choice;
        DesktopReviewedActivities& activities;
        const DesktopAutonomyCollaborators& collaborators;
        // The figure stays where it stands, breathing: passes bring it on stage and wind down
        // what runs, but start no ambient behaviour (measuring the idle figure's cost).
        bool holdsStill = false;
        // Holding still, it walks between these floor points in turn instead, pausing at each:
        // the same walks on every run, for measuring what a walk costs.
        std::vector<double> walkRoute;
    };
    explicit DesktopRoamingLoop(const Parts& parts, QObject* parent = nullptr);
    ~DesktopRoamingLoop() override;

    // Starts the loop (a running one is replaced); stopping cancels it, and so does destroying it.
    void startDesktopRoaming();
    void stopDesktopRoaming();
    bool isRoaming() const;

Q_SIGNALS:
    void roamingChanged();

private:
    QCoro::Task<> runDesktopRoamingLoop(TaskContext context);
    QCoro::Task<> runRoamingPass(TaskContext context);
    QCoro::Task<> walkNextRouteLeg(TaskContext context);
    void armMusicDanceBoostIfDue();
    void companionChoiceChanged();
    // Logs what keeps the bubble up with the menu open, each time that changes.
    void noteBubbleKept(const char* keeper);

    Parts m_parts;
    // The running pass sleeps until a companion is chosen (a guest's desktop has none).
    bool m_awaitingCompanion = false;
    std::size_t m_nextRoutePoint = 0;
    const char* m_bubbleKeptBy = nullptr;
    // Declared last: destroying it cancels the loop before the state above goes.
    SerialTask m_roamingTask;
};

} // namespace plumora
