#include "PlumoraApp/Menu/Pages/Friends/FriendsDirectChatModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

namespace plumora {

FriendsDirectChatModel::FriendsDirectChatModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_transcript(std::make_unique<FriendsTranscriptListModel>()),
      m_picker(std::make_unique<FriendEmojiPicker>(parts.emoji))
{
    const auto friendMoved = [this] {
        Q_EMIT friendChanged();
        refreshTick();
    };
    // The rows first, so a chat that opens shows its messages as it appears.
    connect(&m_parts.selection, &FriendChatSelection::selectedFriendChatIDChanged, this, [this, friendMoved] {
        refreshTranscript();
        friendMoved();
    });
    // A roster change moves the header and the emoji button; the transcript follows its own
    // changes only.
    connect(&m_parts.roster, &FriendRoster::menuFriendsChanged, this, friendMoved);
    connect(&m_parts.roster, &FriendRoster::friendEmojiCooldownsChanged, this, [this] {
        // A send starts a cooldown between ticks; the button and ring show it at once.
        m_parts.ticker.tick();
        refreshTick();
    });
    connect(&m_parts.selection, &FriendChatSelection::friendChatDraftChanged, this,
            &FriendsDirectChatModel::draftChanged);
    connect(&m_parts.transcripts, &FriendTranscripts::friendMessageHistoryChanged, this,
            [this](const QString& friendID) {
                if (m_parts.selection.selectedFriendChatID() == friendID)
                    refreshTranscript();
            });
    connect(&m_parts.emoji, &FriendEmojiSending::friendEmojiPickerPresentedChanged, this, [this] {
        Q_EMIT pickerChanged();
        refreshTick();
    });
    connect(&m_parts.ticker, &FriendsPageTicker::nowChanged, this, &FriendsDirectChatModel::refreshTick);
    refreshTranscript();
    refreshTick();
}

FriendsDirectChatModel::~FriendsDirectChatModel() = default;

std::optional<PlumoraMenuFriend> FriendsDirectChatModel::selectedFriendChat() const
{
    const std::optional<QString>& id = m_parts.selection.selectedFriendChatID();
    return id ? m_parts.roster.row(*id) : std::nullopt;
}

QString FriendsDirectChatModel::friendID() const
{
    const auto row = selectedFriendChat();
    return row ? row->id : QString();
}

QString FriendsDirectChatModel::displayName() const
{
    const auto row = selectedFriendChat();
    return row ? PlumoraPeerText::shown(row->displayName) : QString();
}

QString FriendsDirectChatModel::avatarLetter() const
{
    const auto row = selectedFriendChat();
    return friendAvatarLetter(row ? row->displayName : QString());
}

bool FriendsDirectChatModel::pending() const
{
    const auto row = selectedFriendChat();
    return row && row->availability == PlumoraMenuFriendAvailability::pending;
}

QString FriendsDirectChatModel::placeholder() const
{
    return QStringLiteral("Message ") + displayName() + QStringLiteral("…");
}

QString FriendsDirectChatModel::draft() const
{
    return m_parts.selection.friendChatDraft();
}

void FriendsDirectChatModel::setDraft(const QString& draft)
{
    m_parts.selection.setFriendChatDraft(draft);
}

bool FriendsDirectChatModel::sendEnabled() const
{
    return !m_parts.selection.friendChatDraft().trimmed().isEmpty() && !draftTooLong();
}

bool FriendsDirectChatModel::draftLengthShown() const
{
    return friendDraftLengthLine(m_parts.selection.friendChatDraft()).shown;
}

QString FriendsDirectChatModel::draftLengthText() const
{
    return friendDraftLengthLine(m_parts.selection.friendChatDraft()).text;
}

bool FriendsDirectChatModel::draftTooLong() const
{
    return friendDraftLengthLine(m_parts.selection.friendChatDraft()).over;
}

int FriendsDirectChatModel::draftFieldMaximumLength()
{
    // Twice the limit holds the longest message in characters outside the basic plane too.
    return int(2 * PlumoraV1FriendsContract::messageMaximumLength + 2);
}

bool FriendsDirectChatModel::pickerPresented() const
{
    return m_parts.emoji.friendEmojiPickerPresented();
}

bool FriendsDirectChatModel::emojiEnabled() const
{
    return m_emojiEnabled;
}

QString FriendsDirectChatModel::emojiTooltip() const
{
    return m_emojiTooltip;
}

void FriendsDirectChatModel::appeared()
{
    if (const std::optional<QString>& id = m_parts.selection.selectedFriendChatID())
        m_parts.transcripts.reconcileFriendTranscriptState(*id);
}

void FriendsDirectChatModel::close()
{
    if (m_parts.emoji.friendEmojiPickerPresented())
        m_parts.emoji.dismissFriendEmojiPicker();
    m_parts.directChat.closeFriendChat();
}

void FriendsDirectChatModel::send()
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(QStringLiteral("Create an account to send direct messages."),
                                                true, false);
        return;
    }
    const auto row = selectedFriendChat();
    if (!row)
        return;
    m_parts.directChat.sendFriendMessage(m_parts.selection.friendChatDraft(), row->id);
}

void FriendsDirectChatModel::toggleEmojiPicker()
{
    m_parts.emoji.toggleFriendEmojiPicker(m_parts.ticker.now());
}

void FriendsDirectChatModel::refreshTranscript()
{
    const std::optional<QString>& id = m_parts.selection.selectedFriendChatID();
    m_transcript->setMessages(id ? m_parts.transcripts.friendMessageHistory(*id)
                                 : QList<PlumoraMenuDirectChatMessage>{});
}

void FriendsDirectChatModel::refreshTick()
{
    const QDateTime now = m_parts.ticker.now();
    const auto row = selectedFriendChat();
    const bool enabled = row && m_parts.emoji.isFriendEmojiSendEnabled(row->id, now);
    const std::optional<QString> help = row ? m_parts.emoji.friendEmojiPickerHelp(*row, now) : std::nullopt;
    const QString tooltip = help.value_or(QStringLiteral("Send emoji"));
    if (enabled != m_emojiEnabled || tooltip != m_emojiTooltip) {
        m_emojiEnabled = enabled;
        m_emojiTooltip = tooltip;
        Q_EMIT emojiButtonChanged();
    }
    if (row && m_parts.emoji.friendEmojiPickerPresented())
        m_picker->refresh({.friendRow = row,
                           .companionName = m_parts.desktopChat.companionName(),
                           .companionID = m_parts.emoji.selectedCompanionID(),
                           .now = now});
}

} // namespace plumora
