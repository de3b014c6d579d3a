#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraCore/Models/PlumoraInventoryFood.h"
#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

struct PlumoraDailyMissionDefinition;
struct PlumoraMonthlyMissionSet;

// One mission of a day or of a month.
struct PlumoraMissionLedgerEntry
{
    // "d<day>-<quest>" for journey missions, the catalog ID for monthly ones.
    QString id;
    QString title;
    QString objective;
    QString specNote;
    // A stored feature this version does not know reads as selfConfirm.
    PlumoraV1MissionFeature feature = PlumoraV1MissionFeature::selfConfirm;
    bool completed = false;
    bool claimed = false;
    qint64 progressValue = 0;
    qint64 goalValue = 1;
    qint64 rewardXP = 0;
    // One unit of this food is granted on claim.
    std::optional<PlumoraInventoryFood> rewardFood;
    std::optional<qint64> rewardTokens;
    // Accepted friends when the mission was made; friend-roster missions only.
    std::optional<qint64> rosterBaseline;
    // True: does not hold the journey back.
    std::optional<bool> optional;

    bool operator==(const PlumoraMissionLedgerEntry&) const = default;
    static constexpr auto jsonFields()
    {
        using E = PlumoraMissionLedgerEntry;
        return std::tuple{
            record::field("id", &E::id),
            record::field("title", &E::title),
            record::field("objective", &E::objective),
            record::field("specNote", &E::specNote),
            record::fieldOrFallback("feature", &E::feature, PlumoraV1MissionFeature::selfConfirm),
            record::field("completed", &E::completed),
            record::field("claimed", &E::claimed),
            record::field("progressValue", &E::progressValue),
            record::field("goalValue", &E::goalValue),
            record::field("rewardXP", &E::rewardXP),
            record::field("rewardFood", &E::rewardFood),
            record::field("rewardTokens", &E::rewardTokens),
            record::field("rosterBaseline", &E::rosterBaseline),
            record::field("optional", &E::optional)};
    }
};

enum class PlumoraDailyMissionSource { tutorial, standard };
PLUMORA_JSON_TEXT_ENUM(PlumoraDailyMissionSource, {PlumoraDailyMissionSource::tutorial, "tutorial"},
                       {PlumoraDailyMissionSource::standard, "standard"})

// The missions of one local day: a journey day, or the journey-complete set without missions.
struct PlumoraDailyMissionSetState
{
    ReferenceDate startOfDay;
    PlumoraDailyMissionSource source = PlumoraDailyMissionSource::tutorial;
    QString title;
    // 1 to 30; absent on the journey-complete set.
    std::optional<qint64> tutorialDay;
    QString rewardSummary;
    QString allCompleteBonusSummary;
    qint64 allCompleteBonusXP = 0;
    bool allCompleteBonusClaimed = false;
    std::vector<PlumoraMissionLedgerEntry> missions;
    std::optional<qint64> allCompleteBonusTokens;
    std::optional<bool> allCompleteBonusPart;
    std::optional<bool> mysteryChestClaimed;
    std::optional<bool> tutorialJourneyComplete;

    bool operator==(const PlumoraDailyMissionSetState&) const = default;
    static constexpr auto jsonFields()
    {
        using D = PlumoraDailyMissionSetState;
        return std::tuple{record::field("startOfDay", &D::startOfDay),
                          record::field("source", &D::source),
                          record::field("title", &D::title),
                          record::field("tutorialDay", &D::tutorialDay),
                          record::field("rewardSummary", &D::rewardSummary),
                          record::field("allCompleteBonusSummary", &D::allCompleteBonusSummary),
                          record::field("allCompleteBonusXP", &D::allCompleteBonusXP),
                          record::field("allCompleteBonusClaimed", &D::allCompleteBonusClaimed),
                          record::field("missions", &D::missions),
                          record::field("allCompleteBonusTokens", &D::allCompleteBonusTokens),
                          record::field("allCompleteBonusPart", &D::allCompleteBonusPart),
                          record::field("mysteryChestClaimed", &D::mysteryChestClaimed),
                          record::field("tutorialJourneyComplete", &D::tutorialJourneyComplete)};
    }
};

enum class PlumoraMonthlyMissionAvailability { currentMonth, upcomingPreview };
PLUMORA_JSON_TEXT_ENUM(PlumoraMonthlyMissionAvailability,
                       {PlumoraMonthlyMissionAvailability::currentMonth, "currentMonth"},
                       {PlumoraMonthlyMissionAvailability::upcomingPreview, "upcomingPreview"})

// The missions of the current month, or a preview of the next month's.
struct PlumoraMonthlyMissionSetState
{
    // The catalog set's month key: "2026-05".
    QString catalogID;
    QString title;
    PlumoraMonthlyMissionAvailability availability = PlumoraMonthlyMissionAvailability::currentMonth;
    QString allCompleteReward;
    bool allCompleteRewardClaimed = false;
    qint64 qualifiedConversationStreak = 0;
    std::optional<QString> lastQualifiedConversationDayKey;
    // Messages sent to the companion per local day key.
    std::map<QString, qint64> companionConversationMessageCountsByLocalDay;
    std::vector<PlumoraMissionLedgerEntry> missions;

    bool operator==(const PlumoraMonthlyMissionSetState&) const = default;
    static constexpr auto jsonFields()
    {
        using M = PlumoraMonthlyMissionSetState;
        return std::tuple{
            record::field("catalogID", &M::catalogID),
            record::field("title", &M::title),
            record::field("availability", &M::availability),
            record::field("allCompleteReward", &M::allCompleteReward),
            record::field("allCompleteRewardClaimed", &M::allCompleteRewardClaimed),
            record::field("qualifiedConversationStreak", &M::qualifiedConversationStreak),
            record::field("lastQualifiedConversationDayKey", &M::lastQualifiedConversationDayKey),
            record::field("companionConversationMessageCountsByLocalDay",
                          &M::companionConversationMessageCountsByLocalDay),
            record::field("missions", &M::missions)};
    }
};

// One user's missions: the day's set, the month's set, when the 30-day journey began and when
// the ledger was last rolled over. A plain value; resolved() rolls it to an instant.
struct PlumoraMissionLedgerState
{
    // Start of the local day on which the journey began.
    std::optional<ReferenceDate> tutorialAnchorDate;
    std::optional<PlumoraDailyMissionSetState> dailyMissionSet;
    std::optional<PlumoraMonthlyMissionSetState> monthlyMissionSet;
    // The instant of the last authenticated resolution.
    std::optional<ReferenceDate> lastResolvedAt;
    // Every authenticated resolution writes tutorialSeedVersion.
    std::optional<qint64> tutorialSeedVersion;

    static constexpr qint64 currentTutorialSeedVersion = 18;

    // All five fields absent: a user without a stored ledger.
    static PlumoraMissionLedgerState empty() { return {}; }

    // The ledger rolled to the local day and month of `now` in `calendar` (the user's time zone).
    // Unauthenticated: the ledger unchanged. The care and level of the active companion do not
    // influence the result; the friend count is meaningful only once the roster has loaded.
    PlumoraMissionLedgerState resolved(bool authenticated, const QDateTime& now, const QTimeZone& calendar,
                                       qint64 activeCompanionCare, qint64 activeCompanionLevel,
                                       qint64 activeAcceptedFriendCount, bool friendRosterLoaded) const;

    // The engagement loop's one local day key: "%04d-%02d-%02d" of the date in the calendar.
    static QString localDayKey(const QDateTime& date, const QTimeZone& calendar);
    // Start of the local month after the date's month (the quests' monthly reset).
    static QDateTime nextLocalMonthStart(const QDateTime& date, const QTimeZone& calendar);
    // 64-bit FNV-1a of the UTF-8 bytes: the same value in every process, unlike qHash.
    static std::uint64_t stableHash64(const QString& text);
    static constexpr std::uint64_t stableHash64(QByteArrayView bytes)
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (const char byte : bytes) {
            hash ^= static_cast<std::uint8_t>(byte);
            hash *= 0x100000001b3ULL;
        }
        return hash;
    }

    // The steps of the resolution.
    static PlumoraDailyMissionSetState
    resolveDailyMissionSet(const std::optional<PlumoraDailyMissionSetState>& existing,
                           const QDateTime& tutorialAnchorDate, const QDateTime& now,
                           const QTimeZone& calendar, qint64 activeCompanionCare, qint64 activeCompanionLevel,
                           qint64 activeAcceptedFriendCount, bool friendRosterLoaded);
    // `lastResolvedAt` is the ledger's before this resolution.
    static std::optional<PlumoraMonthlyMissionSetState>
    resolveMonthlyMissionSet(const std::optional<PlumoraMonthlyMissionSetState>& existing,
                             const QDateTime& now, const QTimeZone& calendar,
                             const std::optional<ReferenceDate>& lastResolvedAt);
    // A fresh state of a catalog set: no claims, no counters.
    static PlumoraMonthlyMissionSetState
    freshMonthlyMissionSet(const PlumoraMonthlyMissionSet& set,
                           PlumoraMonthlyMissionAvailability availability);

    bool operator==(const PlumoraMissionLedgerState&) const = default;
    static constexpr auto jsonFields()
    {
        using L = PlumoraMissionLedgerState;
        return std::tuple{record::field("tutorialAnchorDate", &L::tutorialAnchorDate),
                          record::field("dailyMissionSet", &L::dailyMissionSet),
                          record::field("monthlyMissionSet", &L::monthlyMissionSet),
                          record::field("lastResolvedAt", &L::lastResolvedAt),
                          record::field("tutorialSeedVersion", &L::tutorialSeedVersion)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraMissionLedgerEntry);
PLUMORA_JSON_RECORD_EXTERN(PlumoraDailyMissionSetState);
PLUMORA_JSON_RECORD_EXTERN(PlumoraMonthlyMissionSetState);
PLUMORA_JSON_RECORD_EXTERN(PlumoraMissionLedgerState);

} // namespace plumora
