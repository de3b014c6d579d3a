#pragma once

#include "PlumoraApp/Chat/DesktopChatTarget.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// One icon button of the composer bar as it shows.
struct DesktopChatComposerButton
{
    Q_GADGET
    QML_VALUE_TYPE(composerButton)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor fillTint MEMBER fillTint)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString accessibilityLabel MEMBER accessibilityLabel)
    // The hover help; empty for none.
    Q_PROPERTY(QString tooltip MEMBER tooltip)

public:
    bool shown = false;
    QString symbol;
    QColor fillTint = Qt::white;
    bool active = false;
    bool enabled = false;
    QString accessibilityLabel;
    QString tooltip;

    bool operator==(const DesktopChatComposerButton&) const = default;
};

// Everything the composer bar shows for the current target and voice state.
struct DesktopChatComposerView
{
    Q_GADGET
    QML_VALUE_TYPE(composerView)
    // "companion", "friend" or "community".
    Q_PROPERTY(QString targetKind MEMBER targetKind)
    Q_PROPERTY(QString placeholderText MEMBER placeholderText)
    // The draft is empty (untrimmed), so the placeholder shows.
    Q_PROPERTY(bool showsPlaceholder MEMBER showsPlaceholder)
    // A realtime voice conversation holds the companion's field.
    Q_PROPERTY(bool inputLocked MEMBER inputLocked)
    Q_PROPERTY(bool showsWaveform MEMBER showsWaveform)
    Q_PROPERTY(bool listening MEMBER listening)
    Q_PROPERTY(bool continuousListening MEMBER continuousListening)
    Q_PROPERTY(double speechInputLevel MEMBER speechInputLevel)
    Q_PROPERTY(double barFillOpacity MEMBER barFillOpacity)
    Q_PROPERTY(double barBorderOpacity MEMBER barBorderOpacity)
    Q_PROPERTY(bool showsAttachmentStrip MEMBER showsAttachmentStrip)
    Q_PROPERTY(bool showsEmojiPicker MEMBER showsEmojiPicker)
    Q_PROPERTY(plumora::DesktopChatComposerButton attachButton MEMBER attachButton)
    Q_PROPERTY(plumora::DesktopChatComposerButton emojiButton MEMBER emojiButton)
    Q_PROPERTY(plumora::DesktopChatComposerButton voiceButton MEMBER voiceButton)
    Q_PROPERTY(plumora::DesktopChatComposerButton sendButton MEMBER sendButton)

public:
    QString targetKind = QStringLiteral("companion");
    QString placeholderText;
    bool showsPlaceholder = true;
    bool inputLocked = false;
    bool showsWaveform = false;
    bool listening = false;
    bool continuousListening = false;
    double speechInputLevel = 0;
    double barFillOpacity = 0.72;
    double barBorderOpacity = 0.44;
    bool showsAttachmentStrip = false;
    bool showsEmojiPicker = false;
    DesktopChatComposerButton attachButton;
    DesktopChatComposerButton emojiButton;
    DesktopChatComposerButton voiceButton;
    DesktopChatComposerButton sendButton;

    bool operator==(const DesktopChatComposerView&) const = default;
};

// The composer's rules: from what the model, the voice input and the friends hold to what the
// bar shows. Pure.
namespace DesktopChatComposerLook {

struct Inputs
{
    DesktopChatTarget target;
    // `desktopChatTitle` of the target.
    QString targetTitle;
    QString companionName;
    QString draft;
    bool canSendForCurrentTarget = false;
    bool conversationPending = false;
    bool communitySending = false;
    bool realtimeVoiceSessionActive = false;
    bool listening = false;
    bool continuousListening = false;
    double speechInputLevel = 0;
    bool speechCapturePaused = false;
    bool attachmentsEnabled = false;
    int attachmentCount = 0;
    // The friend the emoji button sends to (friend targets on the roster only).
    std::optional<QString> emojiFriendName;
    bool emojiPickerPresented = false;
    bool emojiSendEnabled = false;
    std::optional<QString> emojiHelp;
};

DesktopChatComposerView evaluate(const Inputs& inputs);

// The field's placeholder, first matching rule.
QString placeholderText(const Inputs& inputs);
// The voice button's symbol, first matching rule.
QString listeningStatusSymbol(const Inputs& inputs);

} // namespace DesktopChatComposerLook

} // namespace plumora
