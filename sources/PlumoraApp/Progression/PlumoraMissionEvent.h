#pragma once

#include "PlumoraCore/Models/PlumoraInventoryFood.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <QString>

#include <optional>

namespace plumora {

enum class PlumoraMissionMediaCaptureKind { photo, video };

// The computer tools a chat or voice reply can run that a mission counts.
enum class PlumoraCompanionComputerTool { musicPlayback, browserOpen };

namespace PlumoraCompanionComputerTools {
// "music_control" and "spotify_control" play music, "open_browser_search" opens the browser.
std::optional<PlumoraCompanionComputerTool> fromToolName(const QString& toolName);
} // namespace PlumoraCompanionComputerTools

// Something the user or the companion did that can advance a mission. Eight kinds carry a value,
// `selfConfirmed` a mission ID; the rest are plain.
struct PlumoraMissionEvent
{
    enum class Kind {
        companionMessage,
        accessoryEquipped,
        foodFed,
        mediaCaptured,
        pat,
        friendGift,
        voiceConversation,
        companionToolInvoked,
        selfConfirmed,
        voiceListeningStarted,
        friendMessage,
        friendEmojiSent,
        nookEquipped,
        companionSentToNotch,
        globalChatMessage,
        bugReportSubmitted,
        mediaShared,
        launchAtLoginEnabled,
        questsTabOpened,
        companionPickedUp,
        windowPerched,
        windowPerchedOnBrowser,
        shopAccessoryPreviewed,
        shopOpened,
        friendGiftOpened,
        collectionPartEarned,
        collectionSetCompleted,
        stretchNudgePlayed,
        screenBreakDetected,
        companionOpenedTikTokFablewisp,
        companionOpenedCalendarApp,
        companionReadCalendar
    };

    Kind kind = Kind::companionMessage;
    // The count of messages, pats or gifts, or the seconds of a voice conversation.
    qint64 amount = 0;
    bool wasPurchased = false;
    PlumoraInventoryFood food = PlumoraInventoryFood::apple;
    PlumoraMissionMediaCaptureKind media = PlumoraMissionMediaCaptureKind::photo;
    PlumoraCompanionComputerTool tool = PlumoraCompanionComputerTool::musicPlayback;
    QString missionID;

    static PlumoraMissionEvent companionMessage(qint64 count)
    {
        return {.kind = Kind::companionMessage, .amount = count};
    }
    static PlumoraMissionEvent accessoryEquipped(bool wasPurchased)
    {
        return {.kind = Kind::accessoryEquipped, .wasPurchased = wasPurchased};
    }
    static PlumoraMissionEvent foodFed(PlumoraInventoryFood food)
    {
        return {.kind = Kind::foodFed, .food = food};
    }
    static PlumoraMissionEvent mediaCaptured(PlumoraMissionMediaCaptureKind media)
    {
        return {.kind = Kind::mediaCaptured, .media = media};
    }
    static PlumoraMissionEvent pat(qint64 count) { return {.kind = Kind::pat, .amount = count}; }
    static PlumoraMissionEvent friendGift(qint64 count)
    {
        return {.kind = Kind::friendGift, .amount = count};
    }
    static PlumoraMissionEvent voiceConversation(qint64 seconds)
    {
        return {.kind = Kind::voiceConversation, .amount = seconds};
    }
    static PlumoraMissionEvent companionToolInvoked(PlumoraCompanionComputerTool tool)
    {
        return {.kind = Kind::companionToolInvoked, .tool = tool};
    }
    static PlumoraMissionEvent selfConfirmed(const QString& missionID)
    {
        return {.kind = Kind::selfConfirmed, .missionID = missionID};
    }
    // One of the kinds without a value.
    static PlumoraMissionEvent plain(Kind kind) { return {.kind = kind}; }

    bool operator==(const PlumoraMissionEvent&) const = default;
};

// How an event advances the missions of a day: by a mission's ID first, else by its feature.
namespace PlumoraMissionEventMatching {

struct FeatureMatch
{
    PlumoraV1MissionFeature feature;
    // Adds this much; none: completes the mission.
    std::optional<qint64> amount;
};

// The feature an event counts for and its effect; none for `selfConfirmed`.
std::optional<FeatureMatch> featureMatch(const PlumoraMissionEvent& event);
// Whether an event of `eventFeature` counts for a mission of `missionFeature` in a set of `source`.
bool featureMatchApplies(PlumoraV1MissionFeature eventFeature, PlumoraV1MissionFeature missionFeature,
                         PlumoraDailyMissionSource source);
// Applies the event when the mission's ID names it; true when the ID handled the event, which
// then does not also count through the feature.
bool applyIDSpecificMatch(const PlumoraMissionEvent& event, PlumoraMissionLedgerEntry& mission);

// The progress rules; each answers whether the mission changed.
bool addProgress(PlumoraMissionLedgerEntry& mission, qint64 amount);
bool complete(PlumoraMissionLedgerEntry& mission);
bool setDerivedProgress(PlumoraMissionLedgerEntry& mission, qint64 value);

// The event applied to every mission of the day in order; `now` in `calendar` decides the
// morning missions ("-mood-am" counts from 05:00 to 11:59 unless confirmed by ID).
void applyToDailySet(const PlumoraMissionEvent& event, PlumoraDailyMissionSetState& set, const QDateTime& now,
                     const QTimeZone& calendar);

} // namespace PlumoraMissionEventMatching

} // namespace plumora
