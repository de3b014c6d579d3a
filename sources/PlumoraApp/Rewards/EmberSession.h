#pragma once

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraCore/Models/PlumoraEmberState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <array>
#include <climits>

namespace plumora {

class RewardGrantQueue;

// The ember: per signed-in user, the streak of local days with a claimed daily mission. Missed
// days are covered by cozy days while they last, else the streak starts again; milestone lengths
// pay a chest once through the grant queue; a settled gap leaves a warm line to be said once.
// Every change needs the "emberStreak" flag enabled and a signed-in user. Kept under
// "plumora.emberStateByUserKey". Main thread.
class EmberSession : public QObject, public MissionEmberStreak
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Length of the current user's streak as last hydrated.
    Q_PROPERTY(int streakCount READ streakCountForViews NOTIFY activeStateChanged)

public:
    using StatesByUserKey = std::map<QString, PlumoraEmberState>;

    // The streak lengths that pay a chest.
    static constexpr std::array<qint64, 7> milestones = {3, 7, 14, 30, 50, 100, 365};
    struct Chest
    {
        qint64 tokens = 0;
        qint64 parts = 0;
    };
    // The chest of a milestone (nothing for other lengths), before the parts flag is applied.
    static Chest chest(qint64 milestone);

    // Both outlive the session.
    struct Parts
    {
        const RewardsContext& context;
        RewardGrantQueue& grants;
    };

    explicit EmberSession(Parts parts, QObject* parent = nullptr);

    // The projection views and the XP award read; follows the current user lazily.
    const PlumoraEmberState& activeState() const { return m_activeState; }
    void setActiveState(const PlumoraEmberState& state);
    // The stored state of the current user; none for a guest or a user without one.
    std::optional<PlumoraEmberState> activeUserEmberState() const;
    void setActiveUserEmberState(const std::optional<PlumoraEmberState>& state);

    // Settles the missed days up to the local day of `now`.
    void reconcile(const QDateTime& now);
    std::optional<PlumoraEmberState::WarmLine> pendingWarmLine() const
    {
        return m_activeState.pendingWarmLine;
    }
    void setPendingWarmLine(std::optional<PlumoraEmberState::WarmLine> line);
    // Counts the local day of `now` once as an ember day; may pay a milestone chest.
    void noteDailyMissionClaimed(const QDateTime& now) override;
    qint64 emberStreakCount() const override { return m_activeState.streakCount; }

    // Developer steps.
    void devBackdateLastActiveDay(const QDateTime& now);
    void devSetStreak(qint64 streak, const QDateTime& now);

    // Sign-out: the default state, projecting nobody, so the next operation reads the stored
    // state of whoever signs in (the same user again included).
    void resetForSignOut();

    const StatesByUserKey& statesByUserKey() const { return m_statesByUserKey; }
    const std::optional<QString>& projectionUserKey() const { return m_projectionUserKey; }

    int streakCountForViews() const { return int(std::clamp<qint64>(m_activeState.streakCount, 0, INT_MAX)); }

Q_SIGNALS:
    void activeStateChanged();

private:
    bool changesAllowed() const;
    void hydrateActiveState(const QString& key);
    void settleMissedDays(const QString& today, const QString& key);
    void enqueueMilestoneChest(qint64 milestone, const QString& localDay);
    void storeActiveState(const QString& key);
    void persist();

    RewardsContext m_context;
    RewardGrantQueue& m_grants;
    PerUserStore<PlumoraEmberState> m_store;
    PlumoraEmberState m_activeState;
    StatesByUserKey m_statesByUserKey;
    std::optional<QString> m_projectionUserKey;
};

} // namespace plumora
