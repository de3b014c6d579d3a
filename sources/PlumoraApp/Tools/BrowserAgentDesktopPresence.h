#pragma once

#include <QObject>

namespace plumora {

class BrowserAgentSession;
class DesktopChatTurnController;
class DesktopResponseController;
class DesktopStageModel;

// Where the browser agent's background runs show on the desktop: a finished run's research note
// goes into the companion chat (the run's dot is a layer of the stage of its own). The outcome
// line is said here when no voice conversation tells it instead (the model joins the two). Main
// thread.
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
    };

    explicit BrowserAgentDesktopPresence(const Parts& parts, QObject* parent = nullptr);

    // The finished run's line on the desktop, with its spoken thought.
    void sayOutcomeOnDesktop(const QString& line);

private:
    Parts m_parts;
};

} // namespace plumora
