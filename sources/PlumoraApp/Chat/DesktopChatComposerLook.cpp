#include "PlumoraApp/Chat/DesktopChatComposerLook.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora::DesktopChatComposerLook {

namespace {

const QString ellipsis = QStringLiteral("\u2026");

bool isCompanion(const Inputs& inputs)
{
    return inputs.target.kind() == DesktopChatTarget::Kind::companion;
}

bool inputLocked(const Inputs& inputs)
{
    return inputs.realtimeVoiceSessionActive && isCompanion(inputs);
}

bool sendPending(const Inputs& inputs)
{
    switch (inputs.target.kind()) {
    case DesktopChatTarget::Kind::friendChat:
        return false;
    case DesktopChatTarget::Kind::community:
        return inputs.communitySending;
    case DesktopChatTarget::Kind::companion:
        return inputs.conversationPending;
    }
    return false;
}

QString targetKindName(DesktopChatTarget::Kind kind)
{
    switch (kind) {
    case DesktopChatTarget::Kind::friendChat:
        return QStringLiteral("friend");
    case DesktopChatTarget::Kind::community:
        return QStringLiteral("community");
    case DesktopChatTarget::Kind::companion:
        break;
    }
    return QStringLiteral("companion");
}

DesktopChatComposerButton attachButton(const Inputs& inputs)
{
    const bool hasAttachments = inputs.attachmentCount > 0;
    return {.shown = inputs.attachmentsEnabled,
            .symbol = QStringLiteral("paperclip"),
            .fillTint = hasAttachments ? PlumoraChrome::accentA() : QColor(Qt::white),
            .active = hasAttachments,
            .enabled = true,
            .accessibilityLabel = QStringLiteral("Attach a file"),
            .tooltip = {}};
}

DesktopChatComposerButton emojiButton(const Inputs& inputs)
{
    if (!inputs.emojiFriendName)
        return {};
    return {.shown = true,
            .symbol = QStringLiteral("face.smiling"),
            .fillTint = inputs.emojiPickerPresented ? PlumoraChrome::accentA() : QColor(Qt::white),
            .active = inputs.emojiPickerPresented,
            .enabled = inputs.emojiSendEnabled,
            .accessibilityLabel = QStringLiteral("Send an emoji to ") + *inputs.emojiFriendName,
            .tooltip = inputs.emojiHelp.value_or(QStringLiteral("Send emoji"))};
}

DesktopChatComposerButton voiceButton(const Inputs& inputs)
{
    if (!isCompanion(inputs))
        return {};
    return {.shown = true,
            .symbol = listeningStatusSymbol(inputs),
            .fillTint = inputs.continuousListening ? PlumoraChrome::accentB() : QColor(Qt::white),
            .active = inputs.continuousListening,
            .enabled = true,
            .accessibilityLabel = inputs.continuousListening ? QStringLiteral("Stop voice input")
                                                             : QStringLiteral("Start voice input"),
            .tooltip = {}};
}

DesktopChatComposerButton sendButton(const Inputs& inputs)
{
    const bool pending = sendPending(inputs);
    // Only the companion's reply can be stopped; a friend or channel message on its way just
    // waits behind the hourglass.
    const bool canStop = pending && isCompanion(inputs);
    const bool canSend = inputs.canSendForCurrentTarget;
    QString symbol = QStringLiteral("arrow.up");
    if (canStop)
        symbol = QStringLiteral("stop.fill");
    else if (pending)
        symbol = QStringLiteral("hourglass");
    QColor fill = Qt::white;
    if (pending)
        fill = PlumoraChrome::accentB();
    else if (canSend)
        fill = PlumoraChrome::accentA();
    return {.shown = true,
            .symbol = symbol,
            .fillTint = fill,
            .active = pending || canSend,
            .enabled = canStop || canSend,
            .accessibilityLabel =
                canStop ? QStringLiteral("Stop response") : QStringLiteral("Send chat message"),
            .tooltip = {}};
}

} // namespace

QString placeholderText(const Inputs& inputs)
{
    if (inputLocked(inputs))
        return QStringLiteral("Voice conversation with ") + inputs.companionName +
               QStringLiteral(" is live") + ellipsis;
    if (isCompanion(inputs) && inputs.speechCapturePaused)
        return QStringLiteral("Voice paused until Fablewisp is active again") + ellipsis;
    if (!isCompanion(inputs))
        return QStringLiteral("Message ") + inputs.targetTitle + ellipsis;
    if (inputs.listening)
        return QStringLiteral("Listening") + ellipsis;
    return QStringLiteral("Talk to ") + inputs.companionName + ellipsis;
}

QString listeningStatusSymbol(const Inputs& inputs)
{
    if (!inputs.continuousListening)
        return QStringLiteral("mic.fill");
    if (inputs.speechCapturePaused)
        return QStringLiteral("pause.circle.fill");
    if (inputs.listening)
        return QStringLiteral("waveform.circle.fill");
    return QStringLiteral("checkmark.circle.fill");
}

DesktopChatComposerView evaluate(const Inputs& inputs)
{
    const bool companion = isCompanion(inputs);
    DesktopChatComposerView view;
    view.targetKind = targetKindName(inputs.target.kind());
    view.placeholderText = placeholderText(inputs);
    view.showsPlaceholder = inputs.draft.isEmpty();
    view.inputLocked = inputLocked(inputs);
    view.showsWaveform = inputs.continuousListening && companion;
    view.listening = inputs.listening;
    view.continuousListening = inputs.continuousListening;
    view.speechInputLevel = inputs.speechInputLevel;
    view.barFillOpacity = inputs.listening ? 0.78 : 0.72;
    view.barBorderOpacity = inputs.listening || sendPending(inputs) ? 0.5 : 0.44;
    view.showsAttachmentStrip = inputs.attachmentsEnabled && inputs.attachmentCount > 0;
    view.showsEmojiPicker = inputs.emojiFriendName.has_value() && inputs.emojiPickerPresented;
    view.attachButton = attachButton(inputs);
    view.emojiButton = emojiButton(inputs);
    view.voiceButton = voiceButton(inputs);
    view.sendButton = sendButton(inputs);
    return view;
}

} // namespace plumora::DesktopChatComposerLook
