#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What the desktop chat composer asks of parts built later. Each is optional: the composer
// holds a nullable pointer and, while it is unset, shows nothing of that part and skips its
// calls. The owner calls `DesktopChatComposerModel::refresh()` whenever a value read here changes.

// Speech input and the desktop interaction controller's calls.
class DesktopChatComposerInteraction
{
public:
    virtual ~DesktopChatComposerInteraction();

    // Speech input on the desktop: the microphone hears now, hands-free listening is on, its
    // level (0...1), and capture is paused while the application is inactive.
    virtual bool desktopIsListening() const = 0;
    virtual bool desktopContinuousListening() const = 0;
    virtual double desktopSpeechInputLevel() const = 0;
    virtual bool desktopSpeechCapturePaused() const = 0;

    // Opens or closes the composer with the interaction controller's rules (visible companion,
    // an account, the action menu and the companion's hold).
    virtual void toggleDesktopChatComposer() = 0;
    // Turns hands-free listening on for the overlay, plain capture, or off again.
    virtual QCoro::Task<> toggleSpeechInput() = 0;
    // Stops the companion's running reply.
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
