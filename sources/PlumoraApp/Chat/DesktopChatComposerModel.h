#pragma once

#include "PlumoraApp/Chat/ComposerAttachmentIntake.h"
#include "PlumoraApp/Chat/ComposerAttachmentListModel.h"
#include "PlumoraApp/Chat/ComposerPicture.h"
#include "PlumoraApp/Chat/DesktopChatComposerLook.h"
#include "PlumoraApp/Chat/DesktopChatElementBadge.h"
#include "PlumoraApp/Chat/FriendEmojiPicker.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class Clock;
class ClockTimer;
class DesktopChatCommunityPort;
class DesktopChatCompanionPort;
class DesktopChatComposerFriendEmoji;
class DesktopChatComposerListening;
class DesktopChatComposerSpeechInput;
class DesktopChatComposerToggle;
class DesktopChatFriendsPort;
class DesktopChatModel;
class DesktopChatReplyStop;
class DesktopChatRouter;
class OverlayHost;
class Pasteboard;

// What the composer is built over; all outlive it.
struct DesktopChatComposerParts
{
    Clock& clock;
    // Draft, attachments, open state, the reply in progress and the focus token.
    DesktopChatModel& chat;
    // The current target, its draft and title, whether it can be sent to, and the submit.
    DesktopChatRouter& router;
    // Whether a realtime voice conversation holds the companion's field.
    DesktopChatCompanionPort& companion;
    // The community draft and whether a community message is on its way.
    DesktopChatCommunityPort& community;
    // The roster a friend target's badge takes its initials and presence from.
    const DesktopChatFriendsPort& friends;
    // The emoji button and picker of a friend target.
    DesktopChatComposerFriendEmoji& friendEmoji;
    // The overlay window that takes the keyboard for the composer.
    OverlayHost& overlay;
    // The clipboard whose pictures Ctrl+V attaches.
    const Pasteboard& pasteboard;
    // Speech input's state and its toggle, the orb's toggle and the reply's stop.
    const DesktopChatComposerListening& listening;
    DesktopChatComposerSpeechInput& speechInput;
    DesktopChatComposerToggle& toggle;
    DesktopChatReplyStop& reply;
};

// The desktop chat composer beside the companion: what the bar shows for the current target
// (placeholder, buttons and their looks), the draft of that target, its attachments and the
// user's actions on it. The view draws what this part decides and calls one operation per
// gesture. Main thread.
class DesktopChatComposerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

    // The composer is open beside the companion.
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    // The current target's draft; writing it writes the draft of that target only.
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // Everything the bar shows for the current target and voice state.
    Q_PROPERTY(plumora::DesktopChatComposerView view READ view NOTIFY viewChanged)
    // The current target's round badge, and the companion's picture framed for it.
    Q_PROPERTY(plumora::DesktopChatTargetBadgeLook targetBadge READ targetBadge NOTIFY targetBadgeChanged)
    Q_PROPERTY(
        plumora::ComposerPicture companionBadgePicture READ companionBadgePicture NOTIFY targetBadgeChanged)
    // The chips above the bar, in order.
    Q_PROPERTY(plumora::ComposerAttachmentListModel* attachments READ attachments CONSTANT)
    // The friend emoji picker over the bar's corner.
    Q_PROPERTY(plumora::FriendEmojiPicker* emojiPicker READ emojiPicker CONSTANT)

public:
    explicit DesktopChatComposerModel(DesktopChatComposerParts parts, QObject* parent = nullptr);
    ~DesktopChatComposerModel() override;

    // Whether the `chatAttachments` feature is "enabled"; switching it off drops the attachments
    // while the composer shows.
    void setChatAttachmentsEnabled(bool enabled);
    // The companion's preview picture as the badge shows it, already normalised (null for
    // none), and its pack's symbol (none without a selected pack), for the target badge.
    void setCompanionPicture(const QImage& picture, const std::optional<QString>& packSymbol);

    bool expanded() const;
    QString draft() const;
    void setDraft(const QString& draft);
    const DesktopChatComposerView& view() const { return m_view; }
    const DesktopChatTargetBadgeLook& targetBadge() const { return m_badge; }
    ComposerPicture companionBadgePicture() const { return {m_badgePicture}; }
    ComposerAttachmentListModel* attachments() const { return m_attachments.get(); }
    FriendEmojiPicker* emojiPicker() const { return m_emojiPicker.get(); }

    // Opens the composer and moves the keyboard into it; closing ends its voice input.
    Q_INVOKABLE void openComposer();
    Q_INVOKABLE void closeComposer();
    // The round chat button: the interaction controller's toggle, or open/close without it.
    Q_INVOKABLE void toggleComposer();

    // Return in the field: submits whatever the draft holds; the target's submit decides.
    Q_INVOKABLE void submit();
    // The send button: stops the companion's reply while it can, else submits; nothing while
    // disabled.
    Q_INVOKABLE void pressSendButton();
    Q_INVOKABLE void pressVoiceButton();
    // Opens or closes the friend emoji picker while the button can.
    Q_INVOKABLE void pressEmojiButton();

    // The file chooser's result, in the order chosen.
    Q_INVOKABLE void importFiles(const QList<QUrl>& files);
    // Ctrl+V in the focused field: true when images on the clipboard became attachments (the key
    // is then consumed), false to let the field paste text.
    Q_INVOKABLE bool pasteClipboardAttachments();
    Q_INVOKABLE void removeAttachment(const QString& attachmentID);

    // The view appeared: drop hidden attachments, take focus.
    Q_INVOKABLE void composerAppeared();
    // The field took the keyboard while the overlay window is not active: activate the overlay.
    Q_INVOKABLE void inputFocusedOutsideActiveWindow();

    // Reads every source again and publishes what changed; called by later parts' owners.
    void refresh();

Q_SIGNALS:
    void expandedChanged();
    void draftChanged();
    void viewChanged();
    void targetBadgeChanged();
    // The field should take the keyboard on the next turn of the event loop; with
    // `activateOverlay` the overlay window is activated first.
    void focusRequested(bool activateOverlay);

private:
    DesktopChatComposerLook::Inputs lookInputs() const;
    void focusComposer();
    void requestComposerFocus();
    void clearHiddenAttachmentsIfNeeded();
    // The friend row of a friend target, if the roster has it.
    std::optional<PlumoraMenuFriend> targetFriendRow() const;
    // The picker and the button read the cooldown again every second while the button shows.
    void syncEmojiTick();

    DesktopChatComposerParts m_parts;
    bool m_attachmentsEnabled = false;
    // The draft last published, so a change of another target's draft stays quiet.
    QString m_draft;
    DesktopChatComposerView m_view;
    DesktopChatTargetBadgeLook m_badge;
    QImage m_badgePicture;
    std::optional<QString> m_packSymbol;
    std::unique_ptr<ComposerAttachmentListModel> m_attachments;
    std::unique_ptr<FriendEmojiPicker> m_emojiPicker;
    std::unique_ptr<ClockTimer> m_emojiTick;
};

} // namespace plumora
