#pragma once

#include "PlumoraApp/UserState/UserStatePorts.h"

#include <QStringList>

#include <vector>

namespace plumora::testing {

// The users the per-user tests sign in.
inline const QString kAda = QStringLiteral("ada@example.org");
inline const QString kBo = QStringLiteral("bo@example.org");
inline const QTimeZone kUtc = QTimeZone::utc();

// Records what the per-user state asks of the progression feature. Its mission rules stamp the
// ledger with the day it was rolled to and count reconciles, so a test sees which step ran.
class RecordingProgressionPort : public UserStateProgressionPort
{
public:
    struct CareChange
    {
        QString companionID;
        qint64 oldCare;
        qint64 newCare;
        bool operator==(const CareChange&) const = default;
    };

    QStringList companionPushes;
    int accountPushes = 0;
    std::vector<CareChange> careChanges;
    std::vector<MissionLedgerContext> resolveContexts;

    void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID) override
    {
        companionPushes.append(companionID);
    }
    void scheduleAccountV1StateSyncIfNeeded() override { ++accountPushes; }
    void observeCareChange(const QString& companionID, qint64 oldCare, qint64 newCare) override
    {
        careChanges.push_back({companionID, oldCare, newCare});
    }
    Json resolvedMissionLedger(const Json& ledger, const MissionLedgerContext& context) override
    {
        resolveContexts.push_back(context);
        Json rolled = ledger;
        rolled["day"] = dayOf(context.now, context.calendar);
        return rolled;
    }
    Json reconciledMissionLedger(const Json& ledger, const QString& companionID, const QDateTime&,
                                 const QTimeZone&) override
    {
        Json reconciled = ledger;
        reconciled["reconciledFor"] = companionID.toStdString();
        return reconciled;
    }
    Json settledMissionLedgerPresentation(const Json& ledger, const MissionLedgerContext& context) override
    {
        Json settled = ledger;
        settled["day"] = dayOf(context.now, context.calendar);
        settled["settled"] = true;
        return settled;
    }

    static std::string dayOf(const QDateTime& now, const QTimeZone& calendar)
    {
        return now.toTimeZone(calendar).date().toString(Qt::ISODate).toStdString();
    }
};

class ScriptedEngagementSessions : public EngagementSessionsPort
{
public:
    std::optional<EmberWarmLine> warmLine;
    int emberReconciles = 0;
    int revealRebuilds = 0;

    void reconcileEmber(const QDateTime&) override { ++emberReconciles; }
    std::optional<EmberWarmLine> pendingWarmLine() const override { return warmLine; }
    void clearPendingWarmLine() override { warmLine.reset(); }
    void rebuildPendingReveals() override { ++revealRebuilds; }
};

class RecordingGreetingHost : public EngagementGreetingHost
{
public:
    struct Response
    {
        CompanionReactionIntent intent;
        QString emote;
        QString status;
        QString presenceMessage;
        double holdSeconds;
        bool dismissMenu;
    };

    std::vector<CompanionReactionIntent> supported;
    bool voiceActive = false;
    QString onboardingPhase = QStringLiteral("completed");
    std::vector<Response> responses;

    bool activePackSupports(CompanionReactionIntent intent) const override
    {
        return std::find(supported.begin(), supported.end(), intent) != supported.end();
    }
    void triggerReactionResponse(CompanionReactionIntent intent, const QString& emote, const QString& status,
                                 const QString& presenceMessage, double holdSeconds,
                                 bool dismissMenu) override
    {
        responses.push_back({intent, emote, status, presenceMessage, holdSeconds, dismissMenu});
    }
    QString companionName() const override { return QStringLiteral("Pip"); }
    bool realtimeVoiceSessionActive() const override { return voiceActive; }
    QString onboardingPresentationPhase() const override { return onboardingPhase; }
};

} // namespace plumora::testing
