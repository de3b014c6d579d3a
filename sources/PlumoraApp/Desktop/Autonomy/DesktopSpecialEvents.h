#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopAutonomyGates;
class DesktopIdleActivityCooldownTable;
class DesktopReviewedActivities;
class DesktopStageModel;
class DesktopTravelChooser;
class RandomSource;
struct DesktopAutonomyCollaborators;

// The companion's special events: the ambient one drawn by weight from the pack (else an idle
// pose or a stroll), and the creator studio's and developer panel's triggers. Main thread.
class DesktopSpecialEvents : public QObject
{
    Q_OBJECT

public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopTravelChooser& travel;
        DesktopIdleActivityCooldownTable& cooldowns;
        DesktopAutonomyGates& gates;
        const DesktopReviewedActivities& activities;
        const DesktopAutonomyCollaborators& collaborators;
        // The clips the events play and the status line their refusals go to.
        CompanionAnimationServices animation;
        AppStatusModel& status;
    };
    explicit DesktopSpecialEvents(const Parts& parts, QObject* parent = nullptr);
    ~DesktopSpecialEvents() override;

    bool packHasSpecialEvents() const;
    QCoro::Task<> performDesktopSpecialEvent(TaskContext context, CompanionContextCategory category);
    // The triggers; refusals go to the status line.
    void creatorTriggerSpecialEvent(const QString& clip);
    void devTriggerWindowVacuum();
    void devTriggerSixSeven();
    // Plays one of the pack's siren special events, chosen at random; false when a siren is
    // already playing or the pack has none the scene can play.
    bool fireAmbientSiren(bool isDev);
    // The same for the window vacuum's special event.
    bool fireAmbientVacuum();

private:
    QCoro::Task<> runDesktopSpecialEvent(TaskContext context, QString clip, bool isDev);
    void startDesktopSpecialEvent(const QString& clip, bool isDev);
    // The special events whose clip the loaded scene has, in the pack's order.
    std::vector<CompanionWeightedAnimationManifest> availableSpecialEvents() const;
    std::vector<QString> availableSpecialEventClips(const QString& marker) const;
    bool specialEventTriggerRefused(const QString& notOnDesktopMessage);
    // Plays one of the pack's special events whose clip holds `marker`, unless one of its kind is
    // playing (the gates' flag, set while it plays).
    bool fireAmbientSpecialEvent(const QString& marker, bool (DesktopAutonomyGates::*isActive)() const,
                                 void (DesktopAutonomyGates::*setActive)(bool), bool isDev);

    Parts m_parts;
    // Owns the performances. Declared last, so they stop while the state they touch on their
    // way out (the gates' flags through `m_parts`) still exists.
    QObject m_tasks;
};

} // namespace plumora
