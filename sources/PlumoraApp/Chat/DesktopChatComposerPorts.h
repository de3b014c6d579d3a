#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What the desktop chat composer asks of the parts around it, one small interface per part,
// each implemented by the part that owns the state. The owner calls
// `DesktopChatComposerModel::refresh()` whenever a value read here changes.

// Speech input's state, as the speech capture session answers it: the microphone hears now,
// hands-free listening is on, and its level (0...1).
class DesktopChatComposerListening
{
public:
    virtual ~DesktopChatComposerListening() = default;
    virtual bool desktopIsListening() const = 0;
    virtual bool desktopContinuousListening() const = 0;
    virtual double desktopSpeechInputLevel() const = 0;
};

// The desktop's speech input as the composer's voice button drives it.
class DesktopChatComposerSpeechInput
{
public:
    virtual ~DesktopChatComposerSpeechInput() = default;
    // Capture is paused while the application is inactive.
    virtual bool desktopSpeechCapturePaused() const = 0;
    // Turns hands-free listening on for the overlay, plain capture, or off again.
    virtual QCoro::Task<> toggleComposerSpeechInput() = 0;
};

// The composer's orb, as the desktop interaction controller opens and closes it.
class DesktopChatComposerToggle
{
public:
    virtual ~DesktopChatComposerToggle() = default;
    // Opens or closes the composer with the interaction controller's rules (visible companion,
    // an account, the action menu and the companion's hold).
    virtual void toggleDesktopChatComposer() = 0;
};

// The companion's running reply, as the chat turn stops it.
class DesktopChatReplyStop
{
public:
    virtual ~DesktopChatReplyStop() = default;
    virtual void stopDesktopChatGeneration() = 0;
};

// Sending a companion emoji to the friend of the open chat, as the composer's emoji button and
// picker ask it. The composer reads it again on its one-second tick while the button shows.
class DesktopChatComposerFriendEmoji
{
public:
    virtual ~DesktopChatComposerFriendEmoji();

    virtual bool friendEmojiPickerPresented() const = 0;
    // Closes an open picker, or opens it when an emoji can go to the open chat's friend now.
    virtual void toggleFriendEmojiPicker(const QDateTime& now) = 0;
    virtual bool isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const = 0;
    // Why no emoji can go to the friend now; none when one can.
    virtual std::optional<QString> friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                         const QDateTime& now) const = 0;
    virtual bool isFriendEmojiCoolingDown(const QString& friendID, const QDateTime& now) const = 0;
    // 1 − remaining / 120 s while a cooldown runs, else 1 (negative for a longer cooldown).
    virtual double friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const = 0;
    // The pack whose emoji families the picker offers; none without a companion.
    virtual std::optional<QString> selectedCompanionID() const = 0;
    // Sends to the open chat's friend; every check is made again.
    virtual void sendFriendEmoji(const PlumoraFriendEmoji& emoji) = 0;
};

} // namespace plumora
