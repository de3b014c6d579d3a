#include "PlumoraApp/Chat/DesktopChatComposerModel.h"

#include "PlumoraApp/Chat/ChatAttachmentImageEncoder.h"
#include "PlumoraApp/Chat/ComposerAttachmentListModel.h"
#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

namespace plumora {

DesktopChatComposerFriendEmoji::~DesktopChatComposerFriendEmoji() = default;

namespace {

// Attached pictures go to the chat as its JPEG encoder makes them.
std::optional<ComposerAttachmentIntake::EncodedImage> encodeForChat(const QImage& image)
{
    std::optional<ChatAttachmentImageEncoder::EncodedImage> encoded =
        ChatAttachmentImageEncoder::encode(image);
    if (!encoded)
        return std::nullopt;
    return ComposerAttachmentIntake::EncodedImage{std::move(encoded->data), std::move(encoded->mediaType)};
}

} // namespace

DesktopChatComposerModel::DesktopChatComposerModel(DesktopChatComposerParts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_attachments(std::make_unique<ComposerAttachmentListModel>()),
      m_emojiPicker(std::make_unique<FriendEmojiPicker>(parts.friendEmoji)),
      m_emojiTick(std::make_unique<ClockTimer>(parts.clock))
{
    DesktopChatModel& chat = m_parts.chat;
    const auto reread = [this] { refresh(); };
    connect(&chat, &DesktopChatModel::desktopChatExpandedChanged, this,
            &DesktopChatComposerModel::expandedChanged);
    connect(&chat, &DesktopChatModel::desktopChatDraftChanged, this, reread);
    connect(&chat, &DesktopChatModel::desktopConversationPendingChanged, this, reread);
    connect(&chat, &DesktopChatModel::desktopChatAttachmentsChanged, this, [this] {
        m_attachments->setAttachments(m_parts.chat.desktopChatAttachments());
        refresh();
    });
    connect(&chat, &DesktopChatModel::desktopChatFocusTokenChanged, this, [this] { focusComposer(); });
    connect(&m_parts.router, &DesktopChatRouter::desktopChatTargetChanged, this, [this] {
        refresh();
        focusComposer();
    });
    connect(m_emojiPicker.get(), &FriendEmojiPicker::emojiSent, this, reread);
    m_attachments->setAttachments(chat.desktopChatAttachments());
    refresh();
}

DesktopChatComposerModel::~DesktopChatComposerModel() = default;

void DesktopChatComposerModel::setChatAttachmentsEnabled(bool enabled)
{
    if (!published::assignValue(m_attachmentsEnabled, enabled))
        return;
    if (!enabled && expanded())
        clearHiddenAttachmentsIfNeeded();
    refresh();
}

void DesktopChatComposerModel::setCompanionPicture(const QImage& picture,
                                                   const std::optional<QString>& packSymbol)
{
    m_badgePicture = picture;
    m_packSymbol = packSymbol;
    Q_EMIT targetBadgeChanged();
    refresh();
}

bool DesktopChatComposerModel::expanded() const
{
    return m_parts.chat.desktopChatExpanded();
}

QString DesktopChatComposerModel::draft() const
{
    return m_parts.router.desktopChatCurrentDraft();
}

void DesktopChatComposerModel::setDraft(const QString& draft)
{
    switch (m_parts.router.desktopChatTarget().kind()) {
    case DesktopChatTarget::Kind::friendChat:
        // No friends part holds a friend chat's draft yet.
        break;
    case DesktopChatTarget::Kind::community:
        m_parts.community.setCommunityChatDraft(draft);
        break;
    case DesktopChatTarget::Kind::companion:
        m_parts.chat.setDesktopChatDraft(draft);
        break;
    }
    refresh();
}

DesktopChatComposerLook::Inputs DesktopChatComposerModel::lookInputs() const
{
    const DesktopChatTarget& target = m_parts.router.desktopChatTarget();
    DesktopChatComposerLook::Inputs inputs{
        .target = target,
        // A friend's name is theirs, shown as peer text.
        .targetTitle = target.kind() == DesktopChatTarget::Kind::friendChat
                           ? PlumoraPeerText::shown(m_parts.router.desktopChatTitle(target))
                           : m_parts.router.desktopChatTitle(target),
        .companionName = m_parts.chat.companionName(),
        .draft = draft(),
        .canSendForCurrentTarget = m_parts.router.desktopChatCanSendForCurrentTarget(),
        .conversationPending = m_parts.chat.desktopConversationPending(),
        .communitySending = m_parts.community.communityChatSending(),
        .realtimeVoiceSessionActive = m_parts.companion.realtimeVoiceSessionActive(),
        .attachmentsEnabled = m_attachmentsEnabled,
        .attachmentCount = static_cast<int>(m_parts.chat.desktopChatAttachments().size()),
    };
    inputs.listening = m_parts.listening.desktopIsListening();
    inputs.continuousListening = m_parts.listening.desktopContinuousListening();
    inputs.speechInputLevel = m_parts.listening.desktopSpeechInputLevel();
    inputs.speechCapturePaused = m_parts.speechInput.desktopSpeechCapturePaused();
    if (const std::optional<PlumoraMenuFriend> row = targetFriendRow()) {
        const QDateTime now = m_parts.clock.now();
        inputs.emojiFriendName = row->displayName;
        inputs.emojiPickerPresented = m_parts.friendEmoji.friendEmojiPickerPresented();
        inputs.emojiSendEnabled = m_parts.friendEmoji.isFriendEmojiSendEnabled(row->id, now);
        inputs.emojiHelp = m_parts.friendEmoji.friendEmojiPickerHelp(*row, now);
    }
    return inputs;
}

std::optional<PlumoraMenuFriend> DesktopChatComposerModel::targetFriendRow() const
{
    const DesktopChatTarget target = m_parts.router.desktopChatTarget();
    if (target.kind() != DesktopChatTarget::Kind::friendChat || !target.friendID())
        return std::nullopt;
    for (const PlumoraMenuFriend& row : m_parts.friends.menuFriends())
        if (row.id == *target.friendID())
            return row;
    return std::nullopt;
}

void DesktopChatComposerModel::refresh()
{
    if (published::assignValue(m_draft, draft()))
        Q_EMIT draftChanged();
    if (published::assignValue(m_view, DesktopChatComposerLook::evaluate(lookInputs())))
        Q_EMIT viewChanged();
    const DesktopChatElementBadge::Inputs badgeInputs{.target = m_parts.router.desktopChatTarget(),
                                                      .roster = m_parts.friends.menuFriends(),
                                                      .hasCompanionPicture = !m_badgePicture.isNull(),
                                                      .packSymbol = m_packSymbol};
    if (published::assignValue(m_badge, DesktopChatElementBadge::look(badgeInputs)))
        Q_EMIT targetBadgeChanged();
    syncEmojiTick();
}

void DesktopChatComposerModel::syncEmojiTick()
{
    const bool ticking = m_view.emojiButton.shown;
    if (ticking)
        m_emojiPicker->refresh({.friendRow = targetFriendRow(),
                                .companionName = m_parts.chat.companionName(),
                                .companionID = m_parts.friendEmoji.selectedCompanionID(),
                                .now = m_parts.clock.now()});
    if (ticking && !m_emojiTick->isActive())
        m_emojiTick->startRepeating(std::chrono::seconds(1), [this] { refresh(); });
    else if (!ticking && m_emojiTick->isActive())
        m_emojiTick->stop();
}

void DesktopChatComposerModel::pressEmojiButton()
{
    if (!m_view.emojiButton.shown || !m_view.emojiButton.enabled)
        return;
    m_parts.friendEmoji.toggleFriendEmojiPicker(m_parts.clock.now());
    refresh();
}

void DesktopChatComposerModel::openComposer()
{
    m_parts.chat.setDesktopChatExpanded(true);
    m_parts.chat.requestDesktopChatFocus();
}

void DesktopChatComposerModel::closeComposer()
{
    m_parts.chat.setDesktopChatExpanded(false);
}

void DesktopChatComposerModel::toggleComposer()
{
    m_parts.toggle.toggleDesktopChatComposer();
}

void DesktopChatComposerModel::submit()
{
    DesktopChatRouter* router = &m_parts.router;
    // Not awaited: a second Return while the first is on its way starts a second submit, and
    // the target's own rules decide what each sends.
    startTask(
        m_parts.clock, this, QStringLiteral("desktop chat submit"),
        [router](TaskContext) -> QCoro::Task<> { co_await router->submitDesktopChatForCurrentTarget(); });
}

void DesktopChatComposerModel::pressSendButton()
{
    const DesktopChatComposerButton& send = m_view.sendButton;
    if (!send.enabled)
        return;
    if (send.symbol == QLatin1String("stop.fill")) {
        m_parts.reply.stopDesktopChatGeneration();
        return;
    }
    submit();
}

void DesktopChatComposerModel::pressVoiceButton()
{
    if (!m_view.voiceButton.shown)
        return;
    DesktopChatComposerSpeechInput* speechInput = &m_parts.speechInput;
    startTask(
        m_parts.clock, this, QStringLiteral("desktop chat voice toggle"),
        [speechInput](TaskContext) -> QCoro::Task<> { co_await speechInput->toggleComposerSpeechInput(); });
}

void DesktopChatComposerModel::importFiles(const QList<QUrl>& files)
{
    // The feature may have been switched off while the chooser was open.
    if (!m_attachmentsEnabled) {
        m_parts.chat.clearDesktopChatAttachments();
        return;
    }
    if (files.isEmpty())
        return;
    const std::vector<DesktopChatAttachment> added = ComposerAttachmentIntake::importedFiles(
        files, ComposerAttachmentIntake::imageCount(m_parts.chat.desktopChatAttachments()), encodeForChat);
    for (const DesktopChatAttachment& attachment : added) {
        std::vector<DesktopChatAttachment> attachments = m_parts.chat.desktopChatAttachments();
        attachments.push_back(attachment);
        m_parts.chat.setDesktopChatAttachments(std::move(attachments));
    }
    requestComposerFocus();
}

bool DesktopChatComposerModel::pasteClipboardAttachments()
{
    if (!m_attachmentsEnabled)
        return false;
    const std::vector<DesktopChatAttachment> pasted =
        ComposerAttachmentIntake::clipboardImages(m_parts.pasteboard, encodeForChat);
    if (pasted.empty())
        return false;
    std::vector<DesktopChatAttachment> attachments = m_parts.chat.desktopChatAttachments();
    const std::vector<DesktopChatAttachment> accepted =
        ComposerAttachmentIntake::acceptedPaste(pasted, ComposerAttachmentIntake::imageCount(attachments));
    if (accepted.empty())
        return true;
    attachments.insert(attachments.end(), accepted.begin(), accepted.end());
    m_parts.chat.setDesktopChatAttachments(std::move(attachments));
    requestComposerFocus();
    return true;
}

void DesktopChatComposerModel::removeAttachment(const QString& attachmentID)
{
    const QUuid id(attachmentID);
    std::vector<DesktopChatAttachment> attachments = m_parts.chat.desktopChatAttachments();
    std::erase_if(attachments, [&](const DesktopChatAttachment& attachment) { return attachment.id == id; });
    m_parts.chat.setDesktopChatAttachments(std::move(attachments));
}

void DesktopChatComposerModel::composerAppeared()
{
    clearHiddenAttachmentsIfNeeded();
    focusComposer();
}

void DesktopChatComposerModel::inputFocusedOutsideActiveWindow()
{
    m_parts.overlay.focusOverlayForDesktopInteraction();
}

void DesktopChatComposerModel::focusComposer()
{
    Q_EMIT focusRequested(true);
}

void DesktopChatComposerModel::requestComposerFocus()
{
    Q_EMIT focusRequested(false);
}

void DesktopChatComposerModel::clearHiddenAttachmentsIfNeeded()
{
    if (!m_attachmentsEnabled && !m_parts.chat.desktopChatAttachments().empty())
        m_parts.chat.clearDesktopChatAttachments();
}

} // namespace plumora
