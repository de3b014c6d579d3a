#pragma once

#include "PlumoraApp/Progression/ProgressionTestUsers.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/FixedUserCalendar.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace plumora::testing {

inline const QString kBo = QStringLiteral("bo-user");

// Noon of a day in May 2026 in Auckland; `day` 1 is the 1st.
inline QDateTime localNoon(int day)
{
    return QDateTime(QDate(2026, 5, 1).addDays(day - 1), QTime(12, 0), kAuckland);
}

// What the sessions journal, as the diagnostics store hands it on.
struct RecordedDiagnostics : DiagnosticsReportSink
{
    struct Event
    {
        QString category;
        QString message;
        DiagnosticsMetadata metadata;
    };
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    // The metadata of the last event with `message`; none when there was none.
    std::optional<DiagnosticsMetadata> last(const QString& message) const
    {
        for (auto event = events.rbegin(); event != events.rend(); ++event)
            if (event->message == message)
                return event->metadata;
        return std::nullopt;
    }
    std::vector<Event> events;
};

// The reward sessions wired as their composition wires them, over in-memory defaults, with Ada
// signed in and every flag off until a test enables it. `reload()` builds them again from what
// was stored, as a relaunch does.
class RewardsTestWorld
{
    // First, as the members below are built from them.
    Clock& m_clock;
    std::shared_ptr<BackendClient> m_grantsClient;

public:
    explicit RewardsTestWorld(Clock& clock, std::shared_ptr<BackendClient> grantsClient = nullptr)
        : m_clock(clock), m_grantsClient(std::move(grantsClient))
    {
        build();
    }

    void enable(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag,
                PlumoraFeatureAvailability availability = PlumoraFeatureAvailability::enabled)
    {
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.*flag = availability;
        settings.setFeatureFlags(flags);
    }
    void signIn(const std::optional<QString>& key) { userState.setStateUserKey(key); }
    void selectPack(const QString& packID) { userState.setSelectedPackID(packID); }
    // A grant still waiting for its reveal, stored without being applied.
    void storeWaitingForReveal(PlumoraPendingGrant grant)
    {
        grant.revealPending = true;
        PlumoraGrantLedgerState ledger = grants->activeGrantLedgerState();
        ledger.grants.push_back(grant);
        grants->setActiveGrantLedgerState(ledger);
    }

    void reload()
    {
        streak.reset();
        ember.reset();
        collection.reset();
        reveal.reset();
        grants.reset();
        build();
    }

    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
    RecordedDiagnostics journal;
    PlumoraDiagnosticsStore diagnostics{paths, &journal};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{{.clock = m_clock, .defaults = *defaults, .initialStateUserKey = kAda}};
    AppSettingsModel settings{{.defaults = *defaults, .featureFlags = offFlags()}};
    ShopStateModel shop;
    FixedUserCalendar calendar{kAuckland};
    RewardsContext context{.clock = m_clock,
                           .defaults = *defaults,
                           .userState = userState,
                           .settings = settings,
                           .diagnostics = &diagnostics,
                           .calendar = calendar};
    std::unique_ptr<RewardGrantQueue> grants;
    std::unique_ptr<RewardRevealSession> reveal;
    std::unique_ptr<CollectionSession> collection;
    std::unique_ptr<EmberSession> ember;
    std::unique_ptr<DailyStreakSession> streak;

private:
    static PlumoraFeatureFlags offFlags()
    {
        PlumoraFeatureFlags flags;
        flags.quests = flags.questRewardBundle = flags.emberStreak = flags.accessoryParts =
            flags.rewardRevealV2 = PlumoraFeatureAvailability::off;
        return flags;
    }

    void build()
    {
        grants = std::make_unique<RewardGrantQueue>(context, m_grantsClient, shop);
        reveal = std::make_unique<RewardRevealSession>(*grants);
        collection = std::make_unique<CollectionSession>(
            CollectionSession::Parts{.context = context, .grants = *grants, .reveal = *reveal});
        grants->attach(*collection, *reveal);
        ember = std::make_unique<EmberSession>(EmberSession::Parts{.context = context, .grants = *grants});
        streak = std::make_unique<DailyStreakSession>(context);
    }
};

// A pending grant of `tokens` under `key`.
inline PlumoraPendingGrant
tokenGrant(const QString& key, qint64 tokens,
           PlumoraPendingGrant::Event event = PlumoraPendingGrant::Event::missionClaim)
{
    return {.idempotencyKey = key,
            .event = event,
            .localDay = QStringLiteral("2026-05-03"),
            .tokenDelta = tokens};
}

} // namespace plumora::testing
