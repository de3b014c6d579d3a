#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopInteractionController;
class DesktopResponseController;
class DesktopStageModel;

// Counts clicks on the desktop figure and, when they come fast, makes the companion react with
// growing annoyance: a nervous laugh, walking off a little, anger, then running to the far edge.
// A sleeping companion wakes instead and a seated one comments or gets up. Each reaction opens a
// cool-down during which clicks are only counted, and for a while keeps the click from opening
// the action menu. Owned by the interaction controller, whose ports it reaches through. Main
// thread.
class PokeSpamSession : public QObject
{
    Q_OBJECT
    // The annoyance reached so far (0 calm, 1 nervous to 4 flee).
    Q_PROPERTY(int tier READ tierValue NOTIFY tierChanged)

public:
    enum class Tier { nervous = 1, warning = 2, angry = 3, flee = 4 };

    static constexpr double tapWindowSeconds = 2.5;
    static constexpr int tapsPerReaction = 5;
    static constexpr double calmAfterSeconds = 75;
    static constexpr double menuSuppressionSeconds = 3;
    static constexpr double cooldownAfterReactionSeconds = 1.5;
    static constexpr double reducedMotionHoldSeconds = 1.2;
    static constexpr double reducedMotionCooldownSeconds = 4.5;

    // All outlive the session; the owner's ports are read at each use.
    PokeSpamSession(DesktopInteractionController& owner, Clock& clock, DesktopStageModel& stage,
                    CompanionSceneModel& scene, AppStatusModel& status, QObject* parent = nullptr);
    ~PokeSpamSession() override;

    // Counts one click; true when a reaction fired.
    bool registerTap();
    // Forgets everything of the current companion (not when it was last clicked).
    void resetForCompanionSwap();

    const std::optional<Tier>& tier() const { return m_tier; }
    int tierValue() const { return m_tier ? int(*m_tier) : 0; }
    // A walk-away or run-off is under way.
    bool travelTaskActive() const { return m_travelTask.has_value(); }
    const std::optional<QDateTime>& menuSuppressedUntil() const { return m_menuSuppressedUntil; }
    const std::optional<QDateTime>& cooldownUntil() const { return m_cooldownUntil; }

    // The status line of a tier: the companion's name and the tier's ending.
    QString status(Tier tier) const;

    // The reactions; each returns how long it lasts, in seconds.
    double fireNervousLaugh(const std::optional<QString>& line);
    double fireAngry(const std::optional<QString>& line);
    double fireFlee(const std::optional<QString>& line);
    double beginRetreat(DesktopTravelPace pace, bool toEdge, Tier tier, const std::optional<QString>& line,
                        bool speakLine);
    double fireSeatedComment(const std::optional<QString>& line);
    double fireGetUp(const std::optional<QString>& line, const QString& status);

    // The bubble lines, by tier and for a sleeping, a seated and a rising companion.
    static const QStringList& lines(Tier tier);
    static const QStringList& wakeLines();
    static const QStringList& seatedCommentLines();
    static const QStringList& standUpLines();

Q_SIGNALS:
    void tierChanged();

private:
    DesktopResponseController& responses() const;
    bool reactionGateOpen() const;
    void fire(Tier tier);
    void setTier(std::optional<Tier> tier);
    QString pick(const QStringList& pool) const;
    void cancelTravelTask();
    void startTravelTask(double delaySeconds, std::function<void()> then);

    // Clip choices (+Reactions).
    CompanionAnimationPlayback oneShotPlayback(const std::optional<QString>& name) const;
    std::optional<CompanionAnimationPlayback> nervousCompositePlayback() const;
    std::optional<QString> angryClipName() const;
    bool sceneHas(const QString& name) const;

    DesktopInteractionController& m_owner;
    Clock& m_clock;
    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    AppStatusModel& m_status;

    std::optional<Tier> m_tier;
    std::vector<QDateTime> m_tapTimes;
    std::optional<QDateTime> m_lastTapAt;
    std::optional<QDateTime> m_cooldownUntil;
    std::optional<QDateTime> m_menuSuppressedUntil;
    std::optional<TaskHandle> m_travelTask;
};

} // namespace plumora
