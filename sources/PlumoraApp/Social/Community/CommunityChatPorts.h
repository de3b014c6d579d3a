#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// What the community chat needs of the parts above it, one small interface per owner, which that
// owner implements itself; the community chat holds each through a relay its owner's composition
// joins (CommunityChatRelays.h).

// The menu panel, where the community chat page lies over the tabs.
class CommunityChatPage
{
public:
    virtual ~CommunityChatPage();
    virtual bool communityChatPresented() const = 0;
    virtual void setCommunityChatPresented(bool presented) = 0;
    // Closes the release notes and the integrations page, which the chat page replaces.
    virtual void hideReleaseNotesAndIntegrations() = 0;
};

// What the companion is doing that a mention must wait for.
struct CommunityChatCompanionActivity
{
    bool placementTransitionRunning = false;
    bool reminderQueued = false;
    bool conversationPending = false;
    bool listening = false;
    bool dragging = false;
    bool airborne = false;
    // A speech surface speaks, or the speech player is playing.
    bool speaking = false;

    bool busy() const
    {
        return placementTransitionRunning || reminderQueued || conversationPending || listening || dragging ||
               airborne || speaking;
    }
};

// The companion that says a mention aloud.
class CommunityChatCompanion
{
public:
    virtual ~CommunityChatCompanion();
    // The user's name for the companion, else the pack's.
    virtual QString companionName() const = 0;
    virtual CommunityChatCompanionActivity companionActivity() const = 0;
    // The companion lives on the desktop (else in the notch).
    virtual bool companionLivesOnDesktop() const = 0;
    // On the desktop: a companion chat bubble with `phrase`, and the listening reaction holding
    // `phrase` as the presence line for `holdSeconds`, with `status` as the status line.
    virtual void presentDesktopMention(const QString& phrase, const QString& status, double holdSeconds) = 0;
};

// The companion's presence in the notch (the autonomy controller's) and notch speech.
class CommunityChatNotch
{
public:
    virtual ~CommunityChatNotch();
    // Speaking with `message`, restarting the presence transition.
    virtual void setNotchPresenceSpeaking(const QString& message) = 0;
    // Back to the crown, without a message.
    virtual void setNotchPresenceCrown() = 0;
    virtual std::optional<QString> notchPresenceMessage() const = 0;
    virtual bool notchIsSpeaking() const = 0;
    virtual void queueNotchPhrase(const QString& phrase) = 0;
};

} // namespace plumora
