#pragma once

#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The owners above the community chat as it holds them from its construction on: the social
// composition makes these relays first and hands them to the controller, and the menu, the
// desktop placement and the autonomy compositions each join theirs for its lifetime (Joined).
// Until one joins, and after it leaves, what it serves is skipped: the page is closed and stays
// so, no mention waits for the companion or is said, and nothing reaches the notch. Main thread.
class CommunityChatPageRelay final : public CommunityChatPage, public JoinedRelay<CommunityChatPage>
{
public:
    bool communityChatPresented() const override;
    void setCommunityChatPresented(bool presented) override;
    void hideReleaseNotesAndIntegrations() override;
};

class CommunityChatCompanionRelay final : public CommunityChatCompanion,
                                          public JoinedRelay<CommunityChatCompanion>
{
public:
    QString companionName() const override;
    CommunityChatCompanionActivity companionActivity() const override;
    bool companionLivesOnDesktop() const override;
    void presentDesktopMention(const QString& phrase, const QString& status, double holdSeconds) override;
};

class CommunityChatNotchRelay final : public CommunityChatNotch, public JoinedRelay<CommunityChatNotch>
{
public:
    void setNotchPresenceSpeaking(const QString& message) override;
    void setNotchPresenceCrown() override;
    std::optional<QString> notchPresenceMessage() const override;
    bool notchIsSpeaking() const override;
    void queueNotchPhrase(const QString& phrase) override;
};

struct CommunityChatRelays
{
    CommunityChatPageRelay page;
    // The companion that says a mention, and the notch it says it in.
    CommunityChatCompanionRelay companion;
    CommunityChatNotchRelay notch;
};

} // namespace plumora
