#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plumora {

// What the per-user state asks of the features built over it. Each is held as a nullable
// pointer; while one is unset its calls are skipped (and its answers are the neutral ones
// named below).

// The situation a mission ledger is rolled forward in.
struct MissionLedgerContext
{
    QDateTime now;
    QTimeZone calendar;
    bool authenticated = false;
    qint64 activeCompanionCare = 0;
    qint64 activeCompanionLevel = 1;
    int activeAcceptedFriendCount = 0;
    bool friendRosterLoaded = false;
};

// The progression feature: synchronisation with the backend, reactions to care, and the rules of
// the mission ledger, whose record it defines (the ledger is handed over as its JSON).
class UserStateProgressionPort
{
public:
    virtual ~UserStateProgressionPort();
    // Debounced pushes of the current user's synchronised state.
    virtual void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID) = 0;
    virtual void scheduleAccountV1StateSyncIfNeeded() = 0;
    // Care of a companion changed (status line, rescue, care warnings).
    virtual void observeCareChange(const QString& companionID, qint64 oldCare, qint64 newCare) = 0;
    // The stored ledger rolled to `context.now` (daily and monthly sets, tutorial anchor).
    virtual Json resolvedMissionLedger(const Json& ledger, const MissionLedgerContext& context) = 0;
    // Derived progress and automatic claims of the companion's missions at `now`.
    virtual Json reconciledMissionLedger(const Json& ledger, const QString& companionID, const QDateTime& now,
                                         const QTimeZone& calendar) = 0;
    // The ledger as the quests surface shows it, settled for `context.now`; the stored one is
    // left as it is.
    virtual Json settledMissionLedgerPresentation(const Json& ledger,
                                                  const MissionLedgerContext& context) = 0;
};

// The welcome line the ember streak holds for a returning user.
enum class EmberWarmLine { keptWarm, resetToDayOne };

// The rewards feature's sessions of the current user.
class EngagementSessionsPort
{
public:
    virtual ~EngagementSessionsPort();
    // Settles the ember streak for the local day; may set the pending warm line.
    virtual void reconcileEmber(const QDateTime& now) = 0;
    virtual std::optional<EmberWarmLine> pendingWarmLine() const = 0;
    virtual void clearPendingWarmLine() = 0;
    // Rebuilds the reward reveals from the current user's pending grants.
    virtual void rebuildPendingReveals() = 0;
};

// The companion's side of the warm greeting: what the active pack can play, the desktop
// response, and what may hold the greeting back.
class EngagementGreetingHost
{
public:
    virtual ~EngagementGreetingHost();
    // Whether the active pack supports the reaction.
    virtual bool activePackSupports(CompanionReactionIntent intent) const = 0;
    // Plays the intent's preferred reaction playback (else the generic reaction of `emote`) as a
    // desktop response with the status line, the presence line and the hold.
    virtual void triggerReactionResponse(CompanionReactionIntent intent, const QString& emote,
                                         const QString& status, const QString& presenceMessage,
                                         double holdSeconds, bool dismissMenu) = 0;
    virtual QString companionName() const = 0;
    virtual bool realtimeVoiceSessionActive() const = 0;
    // The onboarding session's presentation phase, by its raw value ("idle", "entrance", ...).
    virtual QString onboardingPresentationPhase() const = 0;
};

} // namespace plumora
