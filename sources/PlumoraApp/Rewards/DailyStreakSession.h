#pragma once

#include "PlumoraApp/Rewards/PlumoraDailyStreakState.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraAppSupport/PerUserStore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <limits>

namespace plumora {

// Counts, per signed-in user, the consecutive local days on which the program was active. Kept
// under "plumora.dailyStreakStateByUserKey"; has no feature flag. Main thread.
class DailyStreakSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The current user's stored run; 0 for a guest or without a record.
    Q_PROPERTY(int count READ countForViews NOTIFY stateByUserKeyChanged)
    // The stored last active day is today.
    Q_PROPERTY(bool isTodayRecorded READ isTodayRecorded NOTIFY stateByUserKeyChanged)

public:
    using StateByUserKey = std::map<QString, PlumoraDailyStreakState>;

    explicit DailyStreakSession(const RewardsContext& context, QObject* parent = nullptr);

    // The current user was active at `now`: stores the resolved record when it changed.
    void recordAppActive(const QDateTime& now);

    qint64 count() const;
    bool isTodayRecorded() const;
    const StateByUserKey& stateByUserKey() const { return m_stateByUserKey; }

    int countForViews() const { return int(std::min<qint64>(count(), std::numeric_limits<int>::max())); }

Q_SIGNALS:
    void stateByUserKeyChanged();

private:
    std::optional<PlumoraDailyStreakState> storedState() const;

    RewardsContext m_context;
    PerUserStore<PlumoraDailyStreakState> m_store;
    StateByUserKey m_stateByUserKey;
};

} // namespace plumora
