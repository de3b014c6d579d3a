#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// One step of the notch couch routine: how long to wait before the next.
struct NotchActivityStep
{
    double delaySeconds = 0;
    // The step was the sitting step (the only one that may choose an activity).
    bool isSittingStep = false;

    bool operator==(const NotchActivityStep&) const = default;
};

// The companion's calm life in the notch: the clip it plays for each notch presence state, and
// the couch routine (a jump onto the couch, sitting with the odd variant, and now and then one
// of nine activities in three phases), resolved from the pack's clip names once per pack and
// performed one step per call by the notch presence loop. Main thread.
class CompanionNotchActivities : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CompanionNotchActivities(CompanionAnimationServices services, QObject* parent = nullptr);

    // The routine a skeleton's clip names allow (names in byte order: every "first" is first
    // in that order); clips under a legacy folder are ignored.
    static NotchActivityPlan resolveNotchActivityPlan(const QStringList& names);
    // Resolved from the loaded scene once per pack, then kept.
    NotchActivityPlan currentNotchActivityPlan();
    // Plays the routine's next step; none (and nothing played) when the pack has no sitting
    // loop or no activity.
    std::optional<NotchActivityStep> advanceNotchActivityStep();

    const NotchActivityPhase& notchActivityPhase() const { return m_phase; }
    // The notch presence loop starts a couch routine at the jump or at the sitting step.
    void setNotchActivityPhase(const NotchActivityPhase& phase) { m_phase = phase; }
    // The loop clip the figure settles into while the routine runs.
    const std::optional<QString>& notchActivityCurrentLoopAnimation() const { return m_currentLoop; }
    // Rest and a suspended notch presence stop the routine.
    void resetNotchActivity();
    // Another pack was selected: the plan is resolved again, the routine starts over.
    void clearNotchActivityPlanCache();

    // The calm clip of a notch presence state, looping; its clip is absent only when nothing fits.
    CompanionAnimationPlayback notchPresencePlayback(NotchPresenceState state) const;

private:
    std::optional<QString> firstAvailablePreferredNotchAnimationName(const std::vector<QString>& names) const;
    std::optional<QString> preferredNotchAnimationName(NotchPresenceState state) const;
    std::optional<QString> notchIdleAnimationName() const;

    void applyOneShot(const QString& name, const std::optional<QString>& settlingInto);
    void applyLoop(const QString& name);
    int notchActivityLoopCount(const NotchActivityResolved& activity) const;
    const NotchActivityResolved*
    nextNotchSittingChoice(const std::vector<NotchActivityResolved>& activities) const;
    // The clip's length within [low, high], `fallback` without a scene.
    double clampedDuration(const QString& name, double low, double high, double fallback) const;
    NotchActivityStep sittingStep(const NotchActivityPlan& plan);

    CompanionAnimationServices m_services;
    NotchActivityPhase m_phase;
    std::optional<NotchActivityPlan> m_planCache;
    std::optional<QString> m_planCachePackID;
    std::optional<QString> m_currentLoop;
    int m_variantThreshold = 0;
    int m_loopBudget = 0;
};

} // namespace plumora
