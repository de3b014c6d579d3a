#pragma once

#include "PlumoraApp/Chat/DesktopChatAttachment.h"
#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraApp/Chat/DesktopChatPendingAttachments.h"
#include "PlumoraApp/Chat/DesktopChatTarget.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QSizeF>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class CompanionIdentityStore;
class DesktopChatCompanionSource;
class DesktopChatConversationBeat;
class DesktopChatNotchSpeaker;
class DesktopChatSpeechCapture;
class DesktopChatTurnTools;
class UserDefaults;
class UserStateModel;

// The desktop chat beside the companion as the model keeps it: the transcript bubbles, the
// reply preview over the figure, the composer's state, the running reply, the notch phrases and
// the companion's name in these lines. Main thread.
class DesktopChatModel : public QObject, public DesktopChatPendingAttachments
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Text of the reply preview bubble over the companion; empty when none.
    Q_PROPERTY(QString replyPreviewMessage READ replyPreviewText NOTIFY desktopReplyPreviewMessageChanged)
    // Identity of the current preview bubble; a new value restarts its presentation.
    Q_PROPERTY(
        QUuid replyPreviewBubbleID READ desktopReplyPreviewBubbleID NOTIFY desktopReplyPreviewBubbleIDChanged)
    // The number of transcript bubbles.
    Q_PROPERTY(int bubbleCount READ bubbleCount NOTIFY desktopChatBubblesChanged)
    // The composer beside the companion is open.
    Q_PROPERTY(
        bool expanded READ desktopChatExpanded WRITE setDesktopChatExpanded NOTIFY desktopChatExpandedChanged)
    // Text being typed.
    Q_PROPERTY(QString draft READ desktopChatDraft WRITE setDesktopChatDraft NOTIFY desktopChatDraftChanged)
    // A companion reply is awaited.
    Q_PROPERTY(
        bool conversationPending READ desktopConversationPending NOTIFY desktopConversationPendingChanged)
    // The composer was opened by voice input.
    Q_PROPERTY(bool composerVoiceOrigin READ desktopChatComposerVoiceOrigin NOTIFY
                   desktopChatComposerVoiceOriginChanged)

public:
    // The newest bubbles kept after an append.
    static constexpr std::size_t maximumBubbles = 12;
    static constexpr auto sampleCompanionName = "Sample Companion";

    static constexpr auto offsetXKey = "plumora.desktopChatOffsetX";
    static constexpr auto offsetYKey = "plumora.desktopChatOffsetY";
    static constexpr auto preferredNookHeightKey = "plumora.desktopChatPreferredNookHeight";

    // Restores the chat panel's offset and the nook height the user gave it. `companion` answers
    // the selected pack; `identity` holds custom names and `users` says whose they are (either
    // may be null: the pack's name then stands). All outlive the part.
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        DesktopChatCompanionSource& companion;
        // The speech, beat, turn and speech input the chat drives, whose parts are built over it.
        DesktopChatNotchSpeaker& notch;
        DesktopChatConversationBeat& beat;
        DesktopChatTurnTools& tools;
        DesktopChatSpeechCapture& capture;
        CompanionIdentityStore* identity = nullptr;
        const UserStateModel* users = nullptr;
    };

    explicit DesktopChatModel(Parts parts, QObject* parent = nullptr);
    ~DesktopChatModel() override;

    // The transcript, oldest first. Every assignment publishes (bubbles are replaced as a whole).
    const std::vector<DesktopChatBubble>& desktopChatBubbles() const { return m_bubbles; }
    void setDesktopChatBubbles(std::vector<DesktopChatBubble> bubbles);
    int bubbleCount() const { return static_cast<int>(m_bubbles.size()); }
    // Adds a plain bubble of the trimmed text (nothing for blank text) and keeps the newest 12.
    void appendDesktopChatBubble(DesktopChatBubble::Role role, const QString& text);

    const std::optional<QString>& desktopReplyPreviewMessage() const { return m_replyPreviewMessage; }
    void setDesktopReplyPreviewMessage(const std::optional<QString>& message);
    QString replyPreviewText() const { return m_replyPreviewMessage.value_or(QString()); }
    const QUuid& desktopReplyPreviewBubbleID() const { return m_replyPreviewBubbleID; }
    void setDesktopReplyPreviewBubbleID(const QUuid& id);
    // The pending delayed archive of the preview; replaced or cancelled with the preview.
    void setDesktopReplyPreviewArchiveTask(TaskHandle task);
    // Ends the preview; with `archivingToTranscript` its text joins the transcript unless the
    // last companion bubble already says it.
    void clearDesktopReplyPreview(bool archivingToTranscript);

    bool desktopChatExpanded() const { return m_expanded; }
    // Collapsing the composer also ends its voice input and continuous listening.
    void setDesktopChatExpanded(bool expanded);
    const QString& desktopChatDraft() const { return m_draft; }
    void setDesktopChatDraft(const QString& draft);
    bool desktopConversationPending() const { return m_conversationPending; }
    void setDesktopConversationPending(bool pending);
    bool desktopChatComposerVoiceOrigin() const { return m_composerVoiceOrigin; }
    void setDesktopChatComposerVoiceOrigin(bool voiceOrigin);
    const std::vector<DesktopChatAttachment>& desktopChatAttachments() const override
    {
        return m_attachments;
    }
    void setDesktopChatAttachments(std::vector<DesktopChatAttachment> attachments) override;
    void clearDesktopChatAttachments() { setDesktopChatAttachments({}); }

    // Who a desktop message goes to: the companion, a friend, a community channel.
    const DesktopChatTarget& desktopChatTarget() const { return m_target; }
    void setDesktopChatTarget(const DesktopChatTarget& target);
    // The user's offset of the chat panel from its anchor; stored on every call.
    const QSizeF& desktopChatOffset() const { return m_offset; }
    void setDesktopChatOffset(const QSizeF& offset);
    // The height the user gave the docked chat nook.
    const std::optional<double>& desktopChatPreferredNookHeight() const { return m_preferredNookHeight; }
    void setDesktopChatPreferredNookHeight(double height);
    void clearDesktopChatPreferredNookHeight();
    // Incremented to move keyboard focus into the desktop chat field, or the panel's.
    quint64 desktopChatFocusToken() const { return m_desktopChatFocusToken; }
    void requestDesktopChatFocus();
    quint64 menuChatFocusToken() const { return m_menuChatFocusToken; }
    void requestMenuChatFocus();

    // The running companion reply; ended by invalidateActiveConversation.
    void setActiveConversation(TaskHandle task, std::optional<QUuid> requestID);
    const std::optional<QUuid>& activeConversationRequestID() const { return m_activeConversationRequestID; }
    const TaskHandle& activeConversationTask() const { return m_activeConversationTask; }
    // Cancels the running reply and clears everything that waits for it.
    void invalidateActiveConversation();

    // Counts conversation states; a late result of an older state is dropped.
    std::uint64_t conversationStateGeneration() const { return m_conversationStateGeneration.current(); }
    // A new conversation state (the companion or the user changed): the running reply ends.
    void beginNewConversationState();

    // Speaks a short phrase in the notch; a later request supersedes this one.
    void queueNotchPhraseIfAvailable(const std::optional<QString>& phrase);
    std::uint64_t notchSpeechGeneration() const { return m_notchSpeechGeneration.current(); }
    // Makes every notch phrase still waiting to be spoken stale.
    void invalidateNotchSpeech() { m_notchSpeechGeneration.advance(); }

    // The user's name for the selected companion, else the pack's display name, else
    // "Sample Companion" without a pack.
    QString companionName() const;

Q_SIGNALS:
    void desktopChatBubblesChanged();
    void desktopReplyPreviewMessageChanged();
    void desktopReplyPreviewBubbleIDChanged();
    void desktopChatExpandedChanged();
    void desktopChatDraftChanged();
    void desktopConversationPendingChanged();
    void desktopChatComposerVoiceOriginChanged();
    void desktopChatAttachmentsChanged();
    void desktopChatTargetChanged();
    void desktopChatOffsetChanged();
    void desktopChatPreferredNookHeightChanged();
    void desktopChatFocusTokenChanged();
    void menuChatFocusTokenChanged();

private:
    // Collapsing the composer ends what voice input it started.
    void composerCollapsed();

    Clock& m_clock;
    UserDefaults& m_defaults;
    DesktopChatCompanionSource& m_companion;
    CompanionIdentityStore* m_identity;
    const UserStateModel* m_users;
    DesktopChatNotchSpeaker& m_notch;
    DesktopChatConversationBeat& m_beat;
    DesktopChatTurnTools& m_tools;
    DesktopChatSpeechCapture& m_capture;

    std::vector<DesktopChatBubble> m_bubbles;
    std::optional<QString> m_replyPreviewMessage;
    QUuid m_replyPreviewBubbleID;
    bool m_expanded = false;
    QString m_draft;
    bool m_conversationPending = false;
    bool m_composerVoiceOrigin = false;
    std::vector<DesktopChatAttachment> m_attachments;
    DesktopChatTarget m_target = DesktopChatTarget::companion();
    QSizeF m_offset{0, 0};
    std::optional<double> m_preferredNookHeight;
    quint64 m_desktopChatFocusToken = 0;
    quint64 m_menuChatFocusToken = 0;
    std::optional<QUuid> m_activeConversationRequestID;
    GenerationCounter m_conversationStateGeneration;
    GenerationCounter m_notchSpeechGeneration;
    TaskHandle m_replyPreviewArchiveTask;
    TaskHandle m_activeConversationTask;
};

} // namespace plumora
