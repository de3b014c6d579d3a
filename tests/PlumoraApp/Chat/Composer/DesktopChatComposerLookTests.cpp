#include "PlumoraApp/Chat/DesktopChatComposerLook.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

using Inputs = DesktopChatComposerLook::Inputs;
using Channel = PlumoraCommunityChatChannel;

Inputs companionInputs()
{
    Inputs inputs;
    inputs.target = DesktopChatTarget::companion();
    inputs.targetTitle = QStringLiteral("Pip");
    inputs.companionName = QStringLiteral("Pip");
    return inputs;
}

struct PlaceholderCase
{
    const char* name;
    std::function<void(Inputs&)> arrange;
    QString expected;
};

class ComposerPlaceholder : public ::testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(ComposerPlaceholder, FirstMatchingRuleWins)
{
    Inputs inputs = companionInputs();
    GetParam().arrange(inputs);
    EXPECT_EQ(DesktopChatComposerLook::placeholderText(inputs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerPlaceholder,
    ::testing::Values(PlaceholderCase{"companionAtRest", [](Inputs&) {}, QStringLiteral("Talk to Pip\u2026")},
                      PlaceholderCase{"companionListening", [](Inputs& i) { i.listening = true; },
                                      QStringLiteral("Listening\u2026")},
                      PlaceholderCase{"voiceSessionBeatsPausedCapture",
                                      [](Inputs& i) {
                                          i.realtimeVoiceSessionActive = true;
                                          i.speechCapturePaused = true;
                                      },
                                      QStringLiteral("Voice conversation with Pip is live\u2026")},
                      PlaceholderCase{"pausedCaptureBeatsListening",
                                      [](Inputs& i) {
                                          i.speechCapturePaused = true;
                                          i.listening = true;
                                      },
                                      QStringLiteral("Voice paused until Fablewisp is active again\u2026")},
                      PlaceholderCase{"friendIgnoresTheCompanionsVoice",
                                      [](Inputs& i) {
                                          i.target = DesktopChatTarget::friendChat(QStringLiteral("f1"));
                                          i.targetTitle = QStringLiteral("Ada");
                                          i.realtimeVoiceSessionActive = true;
                                          i.speechCapturePaused = true;
                                          i.listening = true;
                                      },
                                      QStringLiteral("Message Ada\u2026")},
                      PlaceholderCase{"communityChannel",
                                      [](Inputs& i) {
                                          i.target = DesktopChatTarget::community(Channel::support);
                                          i.targetTitle = QStringLiteral("Support");
                                      },
                                      QStringLiteral("Message Support\u2026")}),
    [](const auto& info) { return std::string(info.param.name); });

struct VoiceSymbolCase
{
    const char* name;
    bool continuous;
    bool paused;
    bool listening;
    const char* symbol;
};

class ComposerVoiceSymbol : public ::testing::TestWithParam<VoiceSymbolCase>
{
};

TEST_P(ComposerVoiceSymbol, FollowsTheListeningState)
{
    Inputs inputs = companionInputs();
    inputs.continuousListening = GetParam().continuous;
    inputs.speechCapturePaused = GetParam().paused;
    inputs.listening = GetParam().listening;
    EXPECT_EQ(DesktopChatComposerLook::listeningStatusSymbol(inputs), QString::fromLatin1(GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerVoiceSymbol,
    ::testing::Values(VoiceSymbolCase{"handsFreeOff", false, true, true, "mic.fill"},
                      VoiceSymbolCase{"paused", true, true, true, "pause.circle.fill"},
                      VoiceSymbolCase{"hearing", true, false, true, "waveform.circle.fill"},
                      VoiceSymbolCase{"waitingForSpeech", true, false, false, "checkmark.circle.fill"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SendCase
{
    const char* name;
    std::function<void(Inputs&)> arrange;
    const char* symbol;
    bool enabled;
    bool active;
    QColor fill;
    const char* label;
};

class ComposerSendButton : public ::testing::TestWithParam<SendCase>
{
};

TEST_P(ComposerSendButton, StopsSendsOrWaits)
{
    Inputs inputs = companionInputs();
    GetParam().arrange(inputs);
    const DesktopChatComposerButton send = DesktopChatComposerLook::evaluate(inputs).sendButton;
    EXPECT_EQ(send.symbol, QString::fromLatin1(GetParam().symbol));
    EXPECT_EQ(send.enabled, GetParam().enabled);
    EXPECT_EQ(send.active, GetParam().active);
    EXPECT_EQ(send.fillTint, GetParam().fill);
    EXPECT_EQ(send.accessibilityLabel, QString::fromLatin1(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerSendButton,
    ::testing::Values(SendCase{"nothingToSend", [](Inputs&) {}, "arrow.up", false, false, QColor(Qt::white),
                               "Send chat message"},
                      SendCase{"readyToSend", [](Inputs& i) { i.canSendForCurrentTarget = true; }, "arrow.up",
                               true, true, PlumoraChrome::accentA(), "Send chat message"},
                      // A pending reply can be stopped even with an empty draft.
                      SendCase{"companionReplyPending", [](Inputs& i) { i.conversationPending = true; },
                               "stop.fill", true, true, PlumoraChrome::accentB(), "Stop response"},
                      SendCase{"communityMessageOnItsWay",
                               [](Inputs& i) {
                                   i.target = DesktopChatTarget::community(Channel::general);
                                   i.communitySending = true;
                               },
                               "hourglass", false, true, PlumoraChrome::accentB(), "Send chat message"},
                      // A companion reply does not hold up a message to a friend.
                      SendCase{"friendWhileCompanionReplies",
                               [](Inputs& i) {
                                   i.target = DesktopChatTarget::friendChat(QStringLiteral("f1"));
                                   i.conversationPending = true;
                                   i.canSendForCurrentTarget = true;
                               },
                               "arrow.up", true, true, PlumoraChrome::accentA(), "Send chat message"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposerButtons, VoiceOnlyForTheCompanionAttachOnlyWhileEnabled)
{
    Inputs inputs = companionInputs();
    DesktopChatComposerView view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_TRUE(view.voiceButton.shown);
    EXPECT_FALSE(view.attachButton.shown);

    inputs.target = DesktopChatTarget::friendChat(QStringLiteral("f1"));
    inputs.continuousListening = true;
    view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_FALSE(view.voiceButton.shown);
    EXPECT_FALSE(view.showsWaveform);

    inputs.attachmentsEnabled = true;
    inputs.attachmentCount = 1;
    view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_TRUE(view.attachButton.shown);
    EXPECT_TRUE(view.attachButton.active);
    EXPECT_EQ(view.attachButton.fillTint, PlumoraChrome::accentA());
    EXPECT_TRUE(view.showsAttachmentStrip);
}

TEST(ComposerButtons, EmojiOnlyForAFriendOnTheRosterWithItsHelpAsTheTooltip)
{
    Inputs inputs = companionInputs();
    EXPECT_FALSE(DesktopChatComposerLook::evaluate(inputs).emojiButton.shown);
    inputs.target = DesktopChatTarget::friendChat(QStringLiteral("f1"));
    EXPECT_FALSE(DesktopChatComposerLook::evaluate(inputs).emojiButton.shown)
        << "the friend is not on the roster";
    inputs.emojiFriendName = QStringLiteral("Ada");
    inputs.emojiHelp = QStringLiteral("User must be online to send emoji");
    DesktopChatComposerView view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_TRUE(view.emojiButton.shown);
    EXPECT_FALSE(view.emojiButton.enabled);
    EXPECT_FALSE(view.showsEmojiPicker);
    EXPECT_EQ(view.emojiButton.accessibilityLabel, QStringLiteral("Send an emoji to Ada"));
    EXPECT_EQ(view.emojiButton.tooltip, QStringLiteral("User must be online to send emoji"));

    inputs.emojiHelp.reset();
    inputs.emojiPickerPresented = true;
    view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_EQ(view.emojiButton.tooltip, QStringLiteral("Send emoji"));
    EXPECT_TRUE(view.showsEmojiPicker);
    EXPECT_EQ(view.emojiButton.fillTint, PlumoraChrome::accentA());
}

TEST(ComposerBar, StrongerWhileListeningOrSendingAndPlaceholderOnlyForAnEmptyDraft)
{
    Inputs inputs = companionInputs();
    DesktopChatComposerView view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_DOUBLE_EQ(view.barFillOpacity, 0.72);
    EXPECT_DOUBLE_EQ(view.barBorderOpacity, 0.44);
    EXPECT_TRUE(view.showsPlaceholder);

    inputs.conversationPending = true;
    inputs.draft = QStringLiteral(" ");
    view = DesktopChatComposerLook::evaluate(inputs);
    EXPECT_DOUBLE_EQ(view.barFillOpacity, 0.72);
    EXPECT_DOUBLE_EQ(view.barBorderOpacity, 0.5);
    EXPECT_FALSE(view.showsPlaceholder) << "a single space hides the placeholder";

    inputs.listening = true;
    EXPECT_DOUBLE_EQ(DesktopChatComposerLook::evaluate(inputs).barFillOpacity, 0.78);
}

} // namespace
} // namespace plumora::testing
