#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/CountingOverlayHost.h"

#include <QStringList>

#include <memory>

namespace plumora::testing {

// Everything around the composer, in memory: the real chat model and router, and the parts
// built elsewhere (the companion's chat turn, friends, community, speech input) as recorders.
class ComposerTestWorld : public DesktopChatCompanionSource,
                          public ChatSignedInUser,
                          public DesktopChatRegistrationGate,
                          public ChatAttachmentsFlag,
                          public StatusLine,
                          public DesktopChatCompanionPort,
                          public DesktopChatFriendsPort,
                          public DesktopChatCommunityPort,
                          public DesktopChatComposerFriendEmoji,
                          public DesktopChatComposerListening,
                          public DesktopChatComposerSpeechInput,
                          public DesktopChatComposerToggle,
                          public DesktopChatReplyStop
{
public:
    // `pasteboard` is the clipboard the composer pastes from.
    ComposerTestWorld(VirtualClock& clock, const Pasteboard& pasteboard);
    ~ComposerTestWorld() override;

    // Builds the composer.
    void build();

    // Companion source
    const CompanionPack* selectedPack() const override { return nullptr; }

    // Access, account, settings and status
    std::optional<QString> userProfileID() const override { return QStringLiteral("me"); }
    QString userProfileDisplayName() const override { return QStringLiteral("Me"); }
    bool companionFeaturesUnlocked() const override { return true; }
    void presentRegistrationGate(const QString& message, bool, bool) override
    {
        log.append("gate " + message);
    }
    bool chatAttachmentsEnabled() const override { return attachmentsEnabled; }
    void setStatusMessage(const QString& message) override { log.append("status " + message); }

    // Companion
    QString companionName() const override { return chat->companionName(); }
    QList<DesktopChatBubble> desktopChatBubbles() const override { return {}; }
    QString desktopChatDraft() const override { return chat->desktopChatDraft(); }
    bool desktopConversationPending() const override { return chat->desktopConversationPending(); }
    bool realtimeVoiceSessionActive() const override { return voiceSessionActive; }
    bool isChatSessionSendEnabled() const override { return true; }
    QCoro::Task<> submitDesktopChat() override;

    // Friends (router side)
    QList<PlumoraMenuFriend> menuFriends() const override { return roster; }
    QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString&) const override { return {}; }
    QString friendChatDraft() const override { return friendDraft; }
    void openFriendChat(const QString& friendID) override { log.append("open " + friendID); }
    void sendFriendMessage(const QString& text, const QString& friendID) override;

    // Community
    QList<PlumoraCommunityChatMessage> communityChatMessages(PlumoraCommunityChatChannel) const override
    {
        return {};
    }
    QString communityChatDraft() const override { return communityDraft; }
    void setCommunityChatDraft(const QString& draft) override { communityDraft = draft; }
    bool communityChatSending() const override { return communitySending; }
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel) const override { return true; }
    QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const override
    {
        return {PlumoraCommunityChatChannel::general, PlumoraCommunityChatChannel::support};
    }
    void selectCommunityChatChannel(PlumoraCommunityChatChannel) override {}
    QCoro::Task<> submitCommunityChatMessage() override;

    // Friend emoji (composer side)
    bool friendEmojiPickerPresented() const override { return emojiPickerPresented; }
    void toggleFriendEmojiPicker(const QDateTime& now) override;
    bool isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const override;
    std::optional<QString> friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                 const QDateTime& now) const override;
    bool isFriendEmojiCoolingDown(const QString& friendID, const QDateTime& now) const override;
    double friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const override;
    std::optional<QString> selectedCompanionID() const override { return std::nullopt; }
    void sendFriendEmoji(const PlumoraFriendEmoji& emoji) override { log.append("emoji " + emoji.id); }

    // Speech input and the interaction controller
    bool desktopIsListening() const override { return listening; }
    bool desktopContinuousListening() const override { return continuousListening; }
    double desktopSpeechInputLevel() const override { return 0.5; }
    bool desktopSpeechCapturePaused() const override { return capturePaused; }
    void toggleDesktopChatComposer() override { log.append("toggle composer"); }
    QCoro::Task<> toggleComposerSpeechInput() override;
    void stopDesktopChatGeneration() override { log.append("stop reply"); }

    VirtualClock& clock;
    const Pasteboard& pasteboard;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<QuietDesktopChatModel> chat;
    std::unique_ptr<DesktopChatRouter> router;
    std::unique_ptr<DesktopChatComposerModel> composer;
    CountingOverlayHost overlay;

    bool attachmentsEnabled = true;
    bool voiceSessionActive = false;
    bool communitySending = false;
    bool listening = false;
    bool continuousListening = false;
    bool capturePaused = false;
    QString friendDraft;
    QString communityDraft;
    QList<PlumoraMenuFriend> roster;
    bool emojiPickerPresented = false;
    std::map<QString, QDateTime> emojiCooldowns;
    // What the parts were asked, in order ("companion submit: hello", "stop reply", ...).
    QStringList log;
};

} // namespace plumora::testing
