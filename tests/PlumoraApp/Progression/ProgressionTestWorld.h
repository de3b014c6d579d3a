#pragma once

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/CareAlerts.h"
#include "PlumoraApp/Progression/CareDecayLoop.h"
#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/ProgressionTestUsers.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"
#include "TestSupport/FixedUserCalendar.h"

#include <QTimeZone>

#include <memory>

namespace plumora::testing {

inline const QString kPip = QStringLiteral("pip");
inline const QString kTansy = QStringLiteral("tansy");

// A local time of a day in May 2026 in Auckland; `day` 1 is the 1st.
inline QDateTime localTime(int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2026, 5, 1).addDays(day - 1), QTime(hour, minute), kAuckland);
}

// The reward sessions as the claims see them, each call noted in one shared order.
struct RecordedRewards : MissionGrantSink, MissionEmberStreak
{
    explicit RecordedRewards(std::vector<QString>& order) : order(order) {}
    void enqueueMissionTokens(qint64 tokens, const QString& missionID, const QString& localDay) override
    {
        order.push_back(QStringLiteral("tokens"));
        missionTokens.push_back({missionID, tokens, localDay});
    }
    void enqueueAllCompleteTokens(qint64 tokens, qint64 parts, const QString& localDay) override
    {
        order.push_back(QStringLiteral("bonus tokens"));
        bonusTokens.push_back({tokens, parts, localDay});
    }
    void submit(const PlumoraPendingGrant& grant, const QString& userKey) override
    {
        order.push_back(QStringLiteral("grant"));
        submitted.push_back({grant, userKey});
    }
    void setActiveGrantLedgerState(const PlumoraGrantLedgerState& ledger) override
    {
        order.push_back(QStringLiteral("grant ledger"));
        grantLedgersSet.push_back(ledger);
    }
    QString nextEarnedPartAccessoryID() const override { return QStringLiteral("star-cape"); }
    qint64 emberStreakCount() const override { return streak; }
    void noteDailyMissionClaimed(const QDateTime&) override { order.push_back(QStringLiteral("ember")); }

    struct MissionTokens
    {
        QString missionID;
        qint64 tokens;
        QString localDay;
        bool operator==(const MissionTokens&) const = default;
    };
    struct BonusTokens
    {
        qint64 tokens;
        qint64 parts;
        QString localDay;
        bool operator==(const BonusTokens&) const = default;
    };
    std::vector<QString>& order;
    std::vector<MissionTokens> missionTokens;
    std::vector<BonusTokens> bonusTokens;
    std::vector<std::pair<PlumoraPendingGrant, QString>> submitted;
    std::vector<PlumoraGrantLedgerState> grantLedgersSet;
    qint64 streak = 0;
};

// The progression part over in-memory defaults, with Ada signed in, Pip selected and every flag
// off until a test enables it. Analytics, XP, food and care note themselves in `order` as they
// happen, beside the reward sessions' calls.
class ProgressionTestWorld
{
public:
    explicit ProgressionTestWorld(VirtualClock& clock) : clock(clock)
    {
        userState.setSelectedPackID(kPip);
        CompanionPackManifest pip;
        pip.id = kPip;
        pip.displayName = QStringLiteral("Pip");
        scene.setPacks({CompanionPack(std::move(pip), CompanionPackSource::bundled, QUrl())});
        QObject::connect(&progression, &ProgressionModel::questClaimed,
                         [this](const QString& companionID, const QString& questID, const QString& cadence) {
                             order.push_back(QStringLiteral("analytics"));
                             claimsCaptured.push_back({companionID, questID, cadence});
                         });
        QObject::connect(&userState, &UserStateModel::progressionStateByUserKeyChanged,
                         [this] { order.push_back(QStringLiteral("xp")); });
        QObject::connect(&userState, &UserStateModel::inventoryLedgerStateByUserKeyChanged,
                         [this] { order.push_back(QStringLiteral("food")); });
        QObject::connect(&userState, &UserStateModel::careStateByUserKeyChanged,
                         [this] { order.push_back(QStringLiteral("care")); });
    }

    void enable(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag,
                PlumoraFeatureAvailability availability = PlumoraFeatureAvailability::enabled)
    {
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.*flag = availability;
        settings.setFeatureFlags(flags);
        userState.setFeatureFlags(flags);
    }
    void setCare(const QString& companionID, qint64 care,
                 std::optional<QDateTime> lastDecayTickAt = std::nullopt)
    {
        auto map = userState.careStateByUserKey();
        PlumoraCompanionCareState state;
        state.care = care;
        if (lastDecayTickAt)
            state.lastDecayTickAt = ReferenceDate(*lastDecayTickAt);
        map[kAda][companionID] = state;
        userState.setCareStateByUserKey(map);
    }
    qint64 care(const QString& companionID) const { return userState.companionCareState(companionID).care; }

    VirtualClock& clock;
    FixedUserCalendar calendar{kAuckland};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda}};
    AppSettingsModel settings{{.defaults = *defaults, .featureFlags = offFlags()}};
    AppStatusModel status{nullptr};
    SeededRandomSource random{7};
    std::vector<QString> order;
    std::vector<std::array<QString, 3>> claimsCaptured;
    RecordedRewards rewards{order};
    XPAwards xp{
        {.clock = clock, .random = random, .userState = userState, .settings = settings, .ember = rewards}};
    ProgressionModel progression{ProgressionContext{.clock = clock,
                                                    .userState = userState,
                                                    .settings = settings,
                                                    .xp = xp,
                                                    .grants = rewards,
                                                    .ember = rewards,
                                                    .calendar = calendar}};
    // Only Pip's pack is loaded: Tansy has no name in the alerts.
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CareAlerts careAlerts{{.clock = clock, .userState = userState, .status = status, .scene = scene}};
    CareDecayLoop careDecay{
        CareDecayLoop::Parts{.clock = clock, .userState = userState, .calendar = calendar}};
    // As the progression's composition joins it; last, so it leaves first.
    MissionLedgerSettlingRelay::Joined settlingJoined{userState.missionLedgerSettling(), progression};

private:
    static PlumoraFeatureFlags offFlags()
    {
        PlumoraFeatureFlags flags;
        flags.quests = flags.questRewardBundle = flags.emberStreak = flags.accessoryParts =
            flags.rewardRevealV2 = PlumoraFeatureAvailability::off;
        return flags;
    }
};

} // namespace plumora::testing
