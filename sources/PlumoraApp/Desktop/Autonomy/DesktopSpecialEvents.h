#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopActivityStage;
class DesktopAutonomyGates;
class DesktopIdleActivityCooldownTable;
class DesktopReviewedActivities;
class DesktopStageModel;
class DesktopTravelChooser;
class DesktopWindowVacuum;
class RandomSource;
struct DesktopAutonomyNeighbours;

// The companion's special events: the ambient one drawn by weight from the pack (else an idle
// pose or a stroll), the siren and vacuum events that hold autonomy while they run, and the
// creator studio's and developer panel's triggers. Main thread.
class DesktopSpecialEvents : public QObject
{
    Q_OBJECT

public:
    // All outlive it; `neighbours` is the controller's table, read at each call.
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
        const DesktopAutonomyNeighbours& neighbours;
    };
    explicit DesktopSpecialEvents(const Parts& parts, QObject* parent = nullptr);
    ~DesktopSpecialEvents() override;

    // What the events play through, and the window vacuum gag; each may stay null.
    void setActivityStage(DesktopActivityStage* stage) { m_activityStage = stage; }
    void setWindowVacuum(DesktopWindowVacuum* vacuum) { m_windowVacuum = vacuum; }

    bool packHasSpecialEvents() const;
    QCoro::Task<> performDesktopSpecialEvent(TaskContext context, CompanionContextCategory category);
    // One siren or vacuum event at a time each; false when one runs or the pack has no clip.
    bool fireAmbientSiren(bool isDev);
    bool fireAmbientVacuum();
    // The triggers; refusals go to the status line.
    void creatorTriggerSpecialEvent(const QString& clip);
    void devTriggerWindowVacuum();
    void devTriggerSixSeven();

private:
    QCoro::Task<> runDesktopSpecialEvent(TaskContext context, QString clip, bool isDev);
    // `endHold`, when given, clears the gate the event holds once it is over.
    void startDesktopSpecialEvent(const QString& clip, bool isDev,
                                  void (DesktopAutonomyGates::*endHold)(bool) = nullptr);
    // The special events whose clip the loaded scene has, in the pack's order.
    std::vector<CompanionWeightedAnimationManifest> availableSpecialEvents() const;
    std::vector<QString> availableSpecialEventClips(const QString& marker) const;
    bool specialEventTriggerRefused(const QString& notOnDesktopMessage);

    Parts m_parts;
    DesktopActivityStage* m_activityStage = nullptr;
    DesktopWindowVacuum* m_windowVacuum = nullptr;
};

} // namespace plumora
