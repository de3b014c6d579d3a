#pragma once

#include "PlumoraApp/Chat/PlumoraSocialModels.h"

#include <QDateTime>
#include <QList>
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

// The friends controller, as far as the composer and its emoji picker go.
class DesktopChatComposerFriends
{
public:
    virtual ~DesktopChatComposerFriends();

    // The roster, for the target badge's initials and online dot.
    virtual QList<PlumoraMenuFriend> menuFriends() const = 0;
    // The roster row of the open friend chat, if any.
    virtual std::optional<PlumoraMenuFriend> selectedFriendChat() const = 0;
    // One draft for all friends.
    virtual void setFriendChatDraft(const QString& draft) = 0;
    // Recomputes the friend transcript's unread count and read cursor.
    virtual void reconcileFriendTranscriptState(const QString& friendID) = 0;

    virtual bool friendEmojiPickerPresented() const = 0;
    // Closes an open picker, or opens it when an emoji can go to the selected friend now.
    virtual void toggleFriendEmojiPicker(const QDateTime& now) = 0;
    virtual bool isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const = 0;
    // Why no emoji can go to the friend now; none when one can.
    virtual std::optional<QString> friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                         const QDateTime& now) const = 0;
    // When the friend's emoji cooldown ends; none when no cooldown was set.
    virtual std::optional<QDateTime> friendEmojiCooldownEnd(const QString& friendID) const = 0;
    // 1 − remaining / 120 s while a cooldown runs, else 1 (negative for a longer cooldown).
    virtual double friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const = 0;
    // The emoji the companion can carry, row by row: the universal ones and those of the
    // companion's family (none without a pack or family); rows left empty are dropped.
    virtual QList<QList<PlumoraFriendEmoji>>
    visibleEmojiRows(const std::optional<QString>& companionID) const = 0;
    // Sends the emoji to the friend of the selected friend chat; the controller checks again.
    virtual void sendFriendEmoji(const PlumoraFriendEmoji& emoji) = 0;
};

} // namespace plumora
