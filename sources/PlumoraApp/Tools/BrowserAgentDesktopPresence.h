#pragma once

#include <QObject>

namespace plumora {

class BrowserAgentSession;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopResponseController;
class DesktopStageModel;

// Where the browser agent's background runs show on the desktop: a finished run's research note
// goes into the companion chat, and the stage shows the run's dot while the session shows
// activity. The outcome line is said here when no voice conversation tells it instead (the model
// joins the two). Main thread.
class BrowserAgentDesktopPresence : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        BrowserAgentSession& session;
        DesktopChatTurnController& chatTurn;
        DesktopStageModel& stage;
        DesktopResponseController& responses;
        DesktopCompanionStageState& stageState;
    };

    explicit BrowserAgentDesktopPresence(const Parts& parts, QObject* parent = nullptr);

    // The finished run's line on the desktop, with its spoken thought.
    void sayOutcomeOnDesktop(const QString& line);

private:
    void showActivity();

    Parts m_parts;
};

} // namespace plumora
