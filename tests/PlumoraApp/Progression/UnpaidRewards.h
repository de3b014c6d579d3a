#pragma once

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraAppSupport/UserCalendar.h"

namespace plumora::testing {

// The reward sessions of a test whose claims pay nothing beyond XP, food and care: no grant is
// queued and the ember streak stays at zero.
struct UnpaidRewards : MissionGrantSink, MissionEmberStreak
{
    void enqueueMissionTokens(qint64, const QString&, const QString&) override {}
    void enqueueAllCompleteTokens(qint64, qint64, const QString&) override {}
    void submit(const PlumoraPendingGrant&, const QString&) override {}
    void setActiveGrantLedgerState(const PlumoraGrantLedgerState&) override {}
    QString nextEarnedPartAccessoryID() const override { return {}; }
    qint64 emberStreakCount() const override { return 0; }
    void noteDailyMissionClaimed(const QDateTime&) override {}
};

// The progression of a test about something else: its XP awards over unpaid rewards.
struct UnpaidProgression
{
    UnpaidProgression(Clock& clock, RandomSource& random, UserStateModel& userState,
                      AppSettingsModel& settings)
        : xp({.clock = clock,
              .random = random,
              .userState = userState,
              .settings = settings,
              .ember = rewards}),
          progression(ProgressionContext{.clock = clock,
                                         .userState = userState,
                                         .settings = settings,
                                         .xp = xp,
                                         .grants = rewards,
                                         .ember = rewards,
                                         .calendar = calendar})
    {
    }

    SystemUserCalendar calendar;
    UnpaidRewards rewards;
    XPAwards xp;
    ProgressionModel progression;
};

} // namespace plumora::testing
