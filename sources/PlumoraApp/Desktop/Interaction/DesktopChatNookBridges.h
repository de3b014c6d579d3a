#pragma once

#include "PlumoraApp/Chat/DesktopChatNookPorts.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QObject>

namespace plumora {

class DesktopChatModel;
class DesktopChatNookModel;
class DesktopChatRouter;
class DesktopCompanionStageState;
class DesktopChatTurnController;

// Measures the transcript's bubble text with the text layout its views draw.
BubbleTextMeasurer desktopChatTranscriptMeasurer();

// The chat nook's neighbours: the current target's bubbles and name from the router and the
// running tool's note from the chat turn; no voice input is reported yet. Its composition
// connects the router's target changes to `changed`.
class DesktopChatNookBridge : public DesktopChatNookNeighbour
{
    Q_OBJECT

public:
    // Both outlive the bridge.
    struct Parts
    {
        DesktopChatRouter& router;
        // Whose running tool the nook notes.
        DesktopChatTurnController& turn;
    };
    explicit DesktopChatNookBridge(Parts parts, QObject* parent = nullptr);

    QList<DesktopChatBubble> visibleBubbles() const override;
    QString title() const override;
    // No voice input is reported to the nook.
    bool voiceInputActive() const override { return false; }
    std::optional<QString> chatToolActivity() const override;
    QList<std::pair<QString, QString>> targetChoices() const override;
    void chooseTarget(const QString& targetID) override;

private:
    Parts m_parts;
};

// Hands the desktop stage the chat's facts: the chat is open, where the user moved it (the live
// drag included), the reply that is awaited or previewed and the running tool.
class DesktopChatStageFeed : public QObject
{
    Q_OBJECT

public:
    // All outlive the feed.
    struct Parts
    {
        const DesktopChatModel& chat;
        const DesktopChatNookModel& nook;
        // Whose running tool the stage notes.
        DesktopChatTurnController& turn;
        DesktopCompanionStageState& stage;
    };
    explicit DesktopChatStageFeed(Parts parts, QObject* parent = nullptr);

    void refresh();

private:
    Parts m_parts;
};

} // namespace plumora
