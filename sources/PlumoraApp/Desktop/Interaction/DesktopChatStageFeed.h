#pragma once

#include <QObject>

namespace plumora {

class DesktopChatModel;
class DesktopChatNookModel;
class DesktopChatRunningTool;
class DesktopCompanionStageState;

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
        // The running tool the stage notes over the figure.
        const DesktopChatRunningTool& runningTool;
        DesktopCompanionStageState& stage;
    };
    explicit DesktopChatStageFeed(Parts parts, QObject* parent = nullptr);

    void refresh();

private:
    Parts m_parts;
};

} // namespace plumora
