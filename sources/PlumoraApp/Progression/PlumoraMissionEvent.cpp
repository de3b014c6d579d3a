#include "PlumoraApp/Progression/PlumoraMissionEvent.h"

#include <algorithm>

namespace plumora {

using Feature = PlumoraV1MissionFeature;
using Kind = PlumoraMissionEvent::Kind;

std::optional<PlumoraCompanionComputerTool>
PlumoraCompanionComputerTools::fromToolName(const QString& toolName)
{
    if (toolName == u"music_control" || toolName == u"spotify_control")
        return PlumoraCompanionComputerTool::musicPlayback;
    if (toolName == u"open_browser_search")
        return PlumoraCompanionComputerTool::browserOpen;
    return std::nullopt;
}

namespace PlumoraMissionEventMatching {

std::optional<FeatureMatch> featureMatch(const PlumoraMissionEvent& event)
{
    const auto completes = [](Feature feature) { return FeatureMatch{feature, std::nullopt}; };
    switch (event.kind) {
    case Kind::companionMessage:
        return FeatureMatch{Feature::companionTextChat, event.amount};
    case Kind::accessoryEquipped:
        return completes(Feature::accessoryEquip);
    case Kind::foodFed:
        return completes(Feature::feeding);
    case Kind::mediaCaptured:
        return completes(event.media == PlumoraMissionMediaCaptureKind::photo ? Feature::screenshotCapture
                                                                              : Feature::screenRecording);
    case Kind::pat:
        return FeatureMatch{Feature::patting, event.amount};
    case Kind::friendGift:
        return FeatureMatch{Feature::friendGift, event.amount};
    case Kind::voiceConversation:
        return FeatureMatch{Feature::voiceConversation, event.amount};
    case Kind::companionToolInvoked:
        return completes(event.tool == PlumoraCompanionComputerTool::musicPlayback ? Feature::musicPlayback
                                                                                   : Feature::browserOpen);
    case Kind::selfConfirmed:
        return std::nullopt;
    case Kind::voiceListeningStarted:
        return completes(Feature::wakeWordVoice);
    case Kind::friendMessage:
        return completes(Feature::friendMessage);
    case Kind::friendEmojiSent:
        return completes(Feature::friendEmojiSent);
    case Kind::nookEquipped:
        return completes(Feature::nookEquip);
    case Kind::companionSentToNotch:
        return completes(Feature::notchPlacement);
    case Kind::globalChatMessage:
        return completes(Feature::globalChatMessage);
    case Kind::bugReportSubmitted:
        return completes(Feature::bugReportSubmission);
    case Kind::mediaShared:
        return completes(Feature::socialShare);
    case Kind::launchAtLoginEnabled:
        return completes(Feature::launchAtLogin);
    case Kind::questsTabOpened:
        return completes(Feature::questsTabVisit);
    case Kind::companionPickedUp:
        return completes(Feature::companionPickup);
    case Kind::windowPerched:
        return completes(Feature::windowPerch);
    case Kind::windowPerchedOnBrowser:
        return completes(Feature::browserPerch);
    case Kind::shopAccessoryPreviewed:
    case Kind::shopOpened:
        return completes(Feature::shopPreview);
    case Kind::friendGiftOpened:
        return completes(Feature::giftOpen);
    case Kind::collectionPartEarned:
        return completes(Feature::collectionPartEarn);
    case Kind::collectionSetCompleted:
        return completes(Feature::collectionSetComplete);
    case Kind::stretchNudgePlayed:
        return completes(Feature::stretchNudge);
    case Kind::screenBreakDetected:
        return completes(Feature::screenBreak);
    case Kind::companionOpenedTikTokFablewisp:
        return completes(Feature::tiktokFablewispVisit);
    case Kind::companionOpenedCalendarApp:
    case Kind::companionReadCalendar:
        return completes(Feature::calendarPreview);
    }
    return std::nullopt;
}

bool featureMatchApplies(Feature eventFeature, Feature missionFeature, PlumoraDailyMissionSource source)
{
    if (eventFeature == missionFeature)
        return true;
    // Completing a set also earns a part.
    if (eventFeature == Feature::collectionSetComplete && missionFeature == Feature::collectionPartEarn)
        return true;
    // In the journey chatting and talking stand in for each other.
    const auto isConversation = [](Feature feature) {
        return feature == Feature::companionTextChat || feature == Feature::voiceConversation;
    };
    return source == PlumoraDailyMissionSource::tutorial && isConversation(eventFeature) &&
           isConversation(missionFeature);
}

bool applyIDSpecificMatch(const PlumoraMissionEvent& event, PlumoraMissionLedgerEntry& mission)
{
    const QString& id = mission.id;
    switch (event.kind) {
    case Kind::companionMessage:
        if (id != u"chat-with-companion")
            return false;
        addProgress(mission, event.amount);
        return true;
    case Kind::accessoryEquipped:
        if (id == u"equip-accessory") {
            complete(mission);
            return true;
        }
        if (id != u"starter-accessory")
            return false;
        // Only a bought variation counts, and an unbought one does not fall through to the feature.
        if (event.wasPurchased)
            complete(mission);
        return true;
    case Kind::mediaCaptured:
        if (id != u"screenshot-or-record")
            return false;
        complete(mission);
        return true;
    case Kind::pat:
        if (id != u"pat-companion")
            return false;
        addProgress(mission, event.amount);
        return true;
    case Kind::friendGift:
        if (id != u"gift-a-friend")
            return false;
        addProgress(mission, event.amount);
        return true;
    case Kind::voiceConversation:
        if (id != u"voice-conversation")
            return false;
        if (event.amount >= 1)
            complete(mission);
        return true;
    case Kind::selfConfirmed:
        if (id != event.missionID)
            return false;
        complete(mission);
        return true;
    case Kind::friendMessage:
    case Kind::friendEmojiSent:
        if (id != u"message-a-friend")
            return false;
        complete(mission);
        return true;
    case Kind::nookEquipped:
        if (id != u"change-nook")
            return false;
        complete(mission);
        return true;
    case Kind::companionSentToNotch:
        if (id != u"send-companion-to-nook")
            return false;
        complete(mission);
        return true;
    case Kind::mediaShared:
        if (id != u"share-to-social-media")
            return false;
        complete(mission);
        return true;
    default:
        return false;
    }
}

namespace {

// Writes the progress and the flag that follows from it; a change only when either differed.
bool setProgress(PlumoraMissionLedgerEntry& mission, qint64 progress)
{
    const bool completed = progress >= mission.goalValue;
    if (mission.progressValue == progress && mission.completed == completed)
        return false;
    mission.progressValue = progress;
    mission.completed = completed;
    return true;
}

} // namespace

bool addProgress(PlumoraMissionLedgerEntry& mission, qint64 amount)
{
    if (amount <= 0)
        return false;
    return setProgress(mission,
                       std::max<qint64>(0, std::min(mission.goalValue, mission.progressValue + amount)));
}

bool complete(PlumoraMissionLedgerEntry& mission)
{
    const qint64 goal = std::max<qint64>(0, mission.goalValue);
    if (mission.progressValue == goal && mission.completed)
        return false;
    mission.progressValue = goal;
    mission.completed = true;
    return true;
}

bool setDerivedProgress(PlumoraMissionLedgerEntry& mission, qint64 value)
{
    return setProgress(mission, std::max<qint64>(0, std::min(mission.goalValue, value)));
}

void applyToDailySet(const PlumoraMissionEvent& event, PlumoraDailyMissionSetState& set, const QDateTime& now,
                     const QTimeZone& calendar)
{
    const std::optional<FeatureMatch> match = featureMatch(event);
    const int hour = now.toTimeZone(calendar).time().hour();
    const bool morning = hour >= 5 && hour <= 11;
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (mission.id.endsWith(u"-mood-am") && event.kind != Kind::selfConfirmed && !morning)
            continue;
        if (applyIDSpecificMatch(event, mission))
            continue;
        if (!match || !featureMatchApplies(match->feature, mission.feature, set.source))
            continue;
        if (match->amount)
            addProgress(mission, *match->amount);
        else
            complete(mission);
    }
}

} // namespace PlumoraMissionEventMatching

} // namespace plumora
