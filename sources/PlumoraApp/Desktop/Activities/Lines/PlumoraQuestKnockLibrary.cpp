#include "PlumoraApp/Desktop/Activities/Lines/PlumoraQuestKnockLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <array>
#include <span>
#include <string_view>

namespace plumora::PlumoraQuestKnockLibrary {

namespace {

constexpr std::array<std::string_view, 5> thankYou = {
    "That's everything for today — thank you for spending it with me.",
    "We did the whole list today. Thank you for showing up for me.",
    "All caught up. I just wanted to say thank you.",
    "Nothing left to do today — you're the best part of it.",
    "That's the lot, and it was lovely. Thanks for hanging out with me.",
};

constexpr std::array<std::string_view, 3> genericInvitation = {
    "Got a minute? There's a little something I'd love to do together today.",
    "When you're free, come find me — I've got a small idea for us.",
    "Come say hi when you can? I've been looking forward to today.",
};

constexpr std::string_view thankYouFallback =
    "That's everything for today — thank you for spending it with me.";
constexpr std::string_view invitationFallback =
    "Got a minute? There's a little something I'd love to do together today.";

// Three requests per mission feature, in the features' order.

constexpr std::array<std::string_view, 3> companionTextChatRequests = {
    "Can we just chat for a while today? I've got things to tell you.",
    "I'm in a talking mood — come chat with me for a bit?",
    "Keep me company with a little conversation today?",
};

constexpr std::array<std::string_view, 3> accessoryEquipRequests = {
    "Let's try on something new today — I want to see what suits me.",
    "I'm feeling a fresh look. Want to dress me up?",
    "Play stylist with me today? I'd love a new outfit.",
};

constexpr std::array<std::string_view, 3> feedingRequests = {
    "I'm getting a little hungry — could you feed me something today?",
    "I could go for a snack. Feed me something sweet?",
    "My tummy says it's snack o'clock. Join me?",
};

constexpr std::array<std::string_view, 3> wakeWordVoiceRequests = {
    "Say my name today and I'll come running — let's try voice mode.",
    "I'd love to hear you call for me out loud today.",
    "Give the wake word a go today? I'm all ears.",
};

constexpr std::array<std::string_view, 3> screenshotCaptureRequests = {
    "Let's capture this moment together — grab a snapshot of me?",
    "I'm feeling photogenic today. Want to take my picture?",
    "Let's make a little keepsake today with a quick photo.",
};

constexpr std::array<std::string_view, 3> screenshotOrRecordingRequests = {
    "Let's make a memory today — snap or record a moment together?",
    "I'd love to capture a moment with you today.",
    "Photo or clip, your call — let's save a little moment today.",
};

constexpr std::array<std::string_view, 3> pattingRequests = {
    "I could really use a few head pats today — got some to spare?",
    "Pat me a bunch today? It always makes my day.",
    "A little pat-pat would be perfect right about now.",
};

constexpr std::array<std::string_view, 3> friendMessageRequests = {
    "Let's say hi to a friend today — I bet someone's thinking of you.",
    "Want to message a friend with me today?",
    "Let's send a friend a little hello today.",
};

constexpr std::array<std::string_view, 3> friendEmojiSentRequests = {
    "Want to send a friend a little emoji today?",
    "Let's pick an emoji and walk it over to a friend.",
    "I could courier a fun emoji to one of your friends — shall we?",
};

constexpr std::array<std::string_view, 3> nookEquipRequests = {
    "Let's try out a new nook today — I'm curious about a change of scenery.",
    "Feel like redecorating? Let's pick a new nook today.",
    "I'd love a fresh little corner today. New nook?",
};

constexpr std::array<std::string_view, 3> careAboveNinetyRequests = {
    "I could use a little extra love today — will you look after me?",
    "A bit of care would have me glowing today.",
    "Let's get me feeling my best today with some TLC?",
};

constexpr std::array<std::string_view, 3> careRecoveryRequests = {
    "I'm running a touch low — would you take care of me today?",
    "A little looking-after would go a long way for me today.",
    "Help me get back to my best today? A bit of care does it.",
};

constexpr std::array<std::string_view, 3> friendGiftRequests = {
    "Let's brighten a friend's day today — send someone a little gift?",
    "I'm feeling generous. Want to send a friend a gift with me?",
    "Let's surprise a friend with something nice today.",
};

constexpr std::array<std::string_view, 3> notchPlacementRequests = {
    "Send me up to the notch for a bit today? I like the view from there.",
    "Let me perch in the notch today — I'll keep watch from above.",
    "I fancy the high seat today. Pop me up to the notch?",
};

constexpr std::array<std::string_view, 3> screenRecordingRequests = {
    "Record me in action today? I want to show off a little.",
    "Let's film a quick clip of me today — I've got moves.",
    "Roll the tape today? I'm ready for my close-up.",
};

constexpr std::array<std::string_view, 3> globalChatMessageRequests = {
    "Let's drop by the community today and say hello?",
    "Want to pop into global chat with me today?",
    "Let's meet some of the crew in the community today.",
};

constexpr std::array<std::string_view, 3> friendRosterGoalRequests = {
    "Let's make a new friend today — the more the merrier.",
    "I'd love to grow our little circle today.",
    "Feel like meeting someone new today? Let's add a friend.",
};

constexpr std::array<std::string_view, 3> bugReportSubmissionRequests = {
    "If anything's felt off, let's report it today — you'd really help us out.",
    "Spotted something weird lately? Let's send it in today.",
    "Help us make things better today — flag anything that seems off?",
};

constexpr std::array<std::string_view, 3> maxEnergyRequests = {
    "Let's get me to full power today — I want to feel unstoppable.",
    "Top me all the way up today? I want max energy.",
    "Charge me right up today — I'm ready to bounce.",
};

constexpr std::array<std::string_view, 3> socialShareRequests = {
    "Show me off to the world today? I'd love for people to meet me.",
    "Let's share me somewhere fun today.",
    "Feel like introducing me around today? Let's share a little.",
};

constexpr std::array<std::string_view, 3> voiceConversationRequests = {
    "Let's actually talk out loud today — I love hearing your voice.",
    "Come have a real chat with me today, out loud?",
    "I'm up for a proper voice catch-up today. You in?",
};

constexpr std::array<std::string_view, 3> levelTenGoalRequests = {
    "Help me level up today? I can feel myself growing.",
    "Let's push for a new level today — I'm ready.",
    "Grow with me today? A level up would feel great.",
};

constexpr std::array<std::string_view, 3> levelMilestoneGoalRequests = {
    "Let's chase a new milestone today — help me level up?",
    "I'm so close to the next milestone. Grow with me today?",
    "Let's reach for the next level together today.",
};

constexpr std::array<std::string_view, 3> fullPowerStateRequests = {
    "Let's hit full power today — happy and fully charged, both at once.",
    "I want to be at my absolute best today. Help me get there?",
    "Full care, full energy — let's get me glowing today.",
};

constexpr std::array<std::string_view, 3> launchAtLoginRequests = {
    "Keep me around every morning? Let's turn on launch-at-login today.",
    "I'd love to greet you at every startup — flip that setting on today?",
    "Let's make me a morning regular today with launch-at-login.",
};

constexpr std::array<std::string_view, 3> questsTabVisitRequests = {
    "Come find our quests today — let's open the menu together?",
    "Pop open the menu with me today and peek at the Quests tab?",
    "Let's see what's on our list today — the Quests tab is waiting.",
};

constexpr std::array<std::string_view, 3> companionPickupRequests = {
    "Pick me up and carry me somewhere new today?",
    "I fancy a change of scenery — scoop me up today?",
    "Let's relocate me today; grab me and find a fresh spot.",
};

constexpr std::array<std::string_view, 3> windowPerchRequests = {
    "Perch me on a window edge today — I'll balance right there.",
    "Drop me on top of a window today and watch me settle in.",
    "Let's find a window ledge for me today — I love the view up there.",
};

constexpr std::array<std::string_view, 3> shopPreviewRequests = {
    "Let's window-shop today — I want to try a look on.",
    "Feel like browsing the shop with me today?",
    "Come preview something in the store with me today?",
};

constexpr std::array<std::string_view, 3> giftOpenRequests = {
    "There's a gift waiting — let's open it together today?",
    "Press and hold with me today and let's see what's inside?",
    "A little surprise is here — unwrap it with me today?",
};

constexpr std::array<std::string_view, 3> musicPlaybackRequests = {
    "Put on a little music with me today? Ask me to play your vibe.",
    "Let's set the mood today — have me start a playlist?",
    "I'm in a musical mood today. Want me to press play?",
};

constexpr std::array<std::string_view, 3> calendarPreviewRequests = {
    "Let's peek at your day together — open your calendar today?",
    "Want to walk your schedule with me today?",
    "Let's plan the day today; pull up your calendar with me?",
};

constexpr std::array<std::string_view, 3> browserOpenRequests = {
    "Let's go somewhere on the web together today?",
    "Ask me to open a page today — I'll drive the browser.",
    "Feel like a little trip online with me today?",
};

constexpr std::array<std::string_view, 3> browserPerchRequests = {
    "Perch me on your browser today and let's go somewhere together.",
    "Set me on top of your browser window today — I want to ride along.",
    "Drop me on your browser's edge today and we'll explore the web side by side.",
};

constexpr std::array<std::string_view, 3> tiktokFablewispVisitRequests = {
    "Ask me to open the #fablewisp page on TikTok today — let's see the crew.",
    "Want to peek at the #fablewisp hashtag on TikTok together today?",
    "Let's visit the #fablewisp page on TikTok today; just ask me to open it.",
};

constexpr std::array<std::string_view, 3> collectionPartEarnRequests = {
    "Let's hunt down a new piece for my set today?",
    "I'd love another part for my collection today — help me find one?",
    "Let's earn a piece toward my set today.",
};

constexpr std::array<std::string_view, 3> collectionSetCompleteRequests = {
    "We're so close — let's finish the whole set today!",
    "Just one more piece and my set is complete. Today's the day?",
    "Let's complete the collection together today.",
};

constexpr std::array<std::string_view, 3> stretchNudgeRequests = {
    "Let's stand up and stretch together in a little while today.",
    "I'll nudge you for a stretch break later — let's loosen up together.",
    "A good stretch is coming our way today; I'll let you know when.",
};

constexpr std::array<std::string_view, 3> goodnightRitualRequests = {
    "Let's bookend the day together — say goodnight to me before you log off tonight?",
    "When the evening winds down, wish me goodnight; I'll be waiting.",
    "Don't slip away without a goodnight tonight — it's our little ritual.",
};

constexpr std::array<std::string_view, 3> journalReflectionRequests = {
    "Tell me how you're feeling today? Start with \"I'm…\" and I'm all ears.",
    "Let's journal together — say a little about how you're doing right now.",
    "How are you, really? Share a line about yourself with me today.",
};

constexpr std::array<std::string_view, 3> winCelebrationRequests = {
    "Did anything go your way today? Tell me about a win, big or small.",
    "Let's celebrate a win together — what's one thing you pulled off today?",
    "Brag to me a little: what did you win at today?",
};

constexpr std::array<std::string_view, 3> goalSettingRequests = {
    "What's your goal for today? Name one and I'll help you chase it.",
    "Let's set a goal together — tell me one goal you're aiming for today.",
    "Pick a goal for today and say it out loud to me; I'm rooting for you.",
};

constexpr std::array<std::string_view, 3> selfConfirmRequests = {
    "Fancy ticking a little something off our list together today?",
    "There's a small quest waiting for us today — shall we?",
    "Let's check one off today; I'll be cheering you on.",
};

constexpr std::array<std::string_view, 3> waterBreakRequests = {
    "Let's take a water break together in a little while today.",
    "I'll nudge you for a hydration check later — let's sip together.",
    "Some water is coming our way today; I'll let you know when.",
};

constexpr std::array<std::string_view, 3> screenBreakRequests = {
    "Let's rest our eyes with a little screen break later today.",
    "Step away from the screen for five minutes today — I'll be right here.",
    "A short screen break would do us good today; give your eyes a rest.",
};

using Feature = PlumoraV1MissionFeature;

std::span<const std::string_view> requestTexts(Feature feature)
{
    switch (feature) {
    case Feature::companionTextChat:
        return companionTextChatRequests;
    case Feature::accessoryEquip:
        return accessoryEquipRequests;
    case Feature::feeding:
        return feedingRequests;
    case Feature::wakeWordVoice:
        return wakeWordVoiceRequests;
    case Feature::screenshotCapture:
        return screenshotCaptureRequests;
    case Feature::screenshotOrRecording:
        return screenshotOrRecordingRequests;
    case Feature::patting:
        return pattingRequests;
    case Feature::friendMessage:
        return friendMessageRequests;
    case Feature::friendEmojiSent:
        return friendEmojiSentRequests;
    case Feature::nookEquip:
        return nookEquipRequests;
    case Feature::careAboveNinety:
        return careAboveNinetyRequests;
    case Feature::careRecovery:
        return careRecoveryRequests;
    case Feature::friendGift:
        return friendGiftRequests;
    case Feature::notchPlacement:
        return notchPlacementRequests;
    case Feature::screenRecording:
        return screenRecordingRequests;
    case Feature::globalChatMessage:
        return globalChatMessageRequests;
    case Feature::friendRosterGoal:
        return friendRosterGoalRequests;
    case Feature::bugReportSubmission:
        return bugReportSubmissionRequests;
    case Feature::maxEnergy:
        return maxEnergyRequests;
    case Feature::socialShare:
        return socialShareRequests;
    case Feature::voiceConversation:
        return voiceConversationRequests;
    case Feature::levelTenGoal:
        return levelTenGoalRequests;
    case Feature::levelMilestoneGoal:
        return levelMilestoneGoalRequests;
    case Feature::fullPowerState:
        return fullPowerStateRequests;
    case Feature::launchAtLogin:
        return launchAtLoginRequests;
    case Feature::questsTabVisit:
        return questsTabVisitRequests;
    case Feature::companionPickup:
        return companionPickupRequests;
    case Feature::windowPerch:
        return windowPerchRequests;
    case Feature::shopPreview:
        return shopPreviewRequests;
    case Feature::giftOpen:
        return giftOpenRequests;
    case Feature::musicPlayback:
        return musicPlaybackRequests;
    case Feature::calendarPreview:
        return calendarPreviewRequests;
    case Feature::browserOpen:
        return browserOpenRequests;
    case Feature::browserPerch:
        return browserPerchRequests;
    case Feature::tiktokFablewispVisit:
        return tiktokFablewispVisitRequests;
    case Feature::collectionPartEarn:
        return collectionPartEarnRequests;
    case Feature::collectionSetComplete:
        return collectionSetCompleteRequests;
    case Feature::stretchNudge:
        return stretchNudgeRequests;
    case Feature::goodnightRitual:
        return goodnightRitualRequests;
    case Feature::journalReflection:
        return journalReflectionRequests;
    case Feature::winCelebration:
        return winCelebrationRequests;
    case Feature::goalSetting:
        return goalSettingRequests;
    case Feature::selfConfirm:
        return selfConfirmRequests;
    case Feature::waterBreak:
        return waterBreakRequests;
    case Feature::screenBreak:
        return screenBreakRequests;
    }
    return {};
}

const QStringList& thankYouLines()
{
    static const QStringList lines = CommentaryLines::cleanedUnique(CommentaryLines::constant(thankYou));
    return lines;
}

const QStringList& genericInvitationLines()
{
    static const QStringList lines =
        CommentaryLines::cleanedUnique(CommentaryLines::constant(genericInvitation));
    return lines;
}

QStringList requestLines(Feature feature)
{
    return CommentaryLines::cleanedUnique(CommentaryLines::constant(requestTexts(feature)));
}

} // namespace

QString line(std::optional<PlumoraV1MissionFeature> feature, bool isThankYou, RandomSource& random)
{
    if (isThankYou)
        return CommentaryLines::drawn(thankYouLines(), random)
            .value_or(CommentaryLines::text(thankYouFallback));
    if (feature) {
        if (auto request = CommentaryLines::drawn(requestLines(*feature), random))
            return *request;
    }
    return CommentaryLines::drawn(genericInvitationLines(), random)
        .value_or(CommentaryLines::text(invitationFallback));
}

} // namespace plumora::PlumoraQuestKnockLibrary
