#pragma once

#include "PlumoraApp/Chat/FriendEmojiPicker.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsTranscriptListModel.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class DesktopChatModel;
class FriendChatSelection;
class FriendDirectChat;
class FriendEmojiSending;
class FriendRoster;
class FriendTranscripts;
class FriendsPageTicker;

// The friends card's direct chat with the friend whose chat is open: its header, transcript and
// composer, the emoji button and the emoji picker under it. The button and picker follow the
// page's ticker; the transcript follows the friend's messages only. Main thread.
class FriendsDirectChatModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    // A chat is open (its friend is on the roster).
    Q_PROPERTY(bool shown READ shown NOTIFY friendChanged)
    Q_PROPERTY(QString friendID READ friendID NOTIFY friendChanged)
    // The friend's name as peer text is shown.
    Q_PROPERTY(QString displayName READ displayName NOTIFY friendChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY friendChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY friendChanged)
    // "Message <name>…".
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY friendChanged)
    Q_PROPERTY(plumora::FriendsTranscriptListModel* transcript READ transcript CONSTANT)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The draft holds more than white space and no more than a message may.
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY draftChanged)
    // The line under the composer that says how long a message may be, while it shows.
    Q_PROPERTY(bool draftLengthShown READ draftLengthShown NOTIFY draftChanged)
    Q_PROPERTY(QString draftLengthText READ draftLengthText NOTIFY draftChanged)
    // The draft is too long to send.
    Q_PROPERTY(bool draftTooLong READ draftTooLong NOTIFY draftChanged)
    // What the field takes at most: enough over the limit that a pasted text too long to send
    // shows as such, never so much that laying the field out stalls.
    Q_PROPERTY(int draftFieldMaximumLength READ draftFieldMaximumLength CONSTANT)
    Q_PROPERTY(bool pickerPresented READ pickerPresented NOTIFY pickerChanged)
    Q_PROPERTY(plumora::FriendEmojiPicker* picker READ picker CONSTANT)
    // The emoji button at the ticker's time: enabled, and its tooltip.
    Q_PROPERTY(bool emojiEnabled READ emojiEnabled NOTIFY emojiButtonChanged)
    Q_PROPERTY(QString emojiTooltip READ emojiTooltip NOTIFY emojiButtonChanged)

public:
    struct Parts
    {
        const AccessModel& access;
        AccountModel& account;
        const FriendRoster& roster;
        FriendTranscripts& transcripts;
        FriendChatSelection& selection;
        FriendDirectChat& directChat;
        FriendEmojiSending& emoji;
        // The companion that carries an emoji ("Send via <name>").
        const DesktopChatModel& desktopChat;
        FriendsPageTicker& ticker;
    };
    explicit FriendsDirectChatModel(const Parts& parts, QObject* parent = nullptr);
    ~FriendsDirectChatModel() override;

    std::optional<PlumoraMenuFriend> selectedFriendChat() const;
    bool shown() const { return selectedFriendChat().has_value(); }
    QString friendID() const;
    QString displayName() const;
    QString avatarLetter() const;
    bool pending() const;
    QString placeholder() const;
    FriendsTranscriptListModel* transcript() const { return m_transcript.get(); }
    QString draft() const;
    void setDraft(const QString& draft);
    bool sendEnabled() const;
    bool draftLengthShown() const;
    QString draftLengthText() const;
    bool draftTooLong() const;
    static int draftFieldMaximumLength();
    bool pickerPresented() const;
    FriendEmojiPicker* picker() const { return m_picker.get(); }
    bool emojiEnabled() const;
    QString emojiTooltip() const;

    // The card appeared: the friend's read cursor and unread count catch up.
    Q_INVOKABLE void appeared();
    // Closes the chat: no draft, no picker.
    Q_INVOKABLE void close();
    // The send button and Return: the draft, trimmed, to the friend; a blank one sends nothing,
    // one too long is kept and said to be; a guest or locked account is offered the sign-up.
    Q_INVOKABLE void send();
    Q_INVOKABLE void toggleEmojiPicker();

Q_SIGNALS:
    void friendChanged();
    void draftChanged();
    void pickerChanged();
    void emojiButtonChanged();

private:
    void refreshTranscript();
    void refreshTick();

    Parts m_parts;
    std::unique_ptr<FriendsTranscriptListModel> m_transcript;
    std::unique_ptr<FriendEmojiPicker> m_picker;
    bool m_emojiEnabled = false;
    QString m_emojiTooltip;
};

} // namespace plumora
