#pragma once

#include <QObject>
#include <QString>

namespace plumora {

class BrowserAgentSession;
class RealtimeVoiceController;

// The browser agent's finished research: a voice conversation that is on hears of it and says it
// itself; otherwise the outcome's line is left for the desktop to say.
class RealtimeVoiceResearchUpdates : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        BrowserAgentSession& browserAgent;
        // None where the voice agent is not built.
        RealtimeVoiceController* voice = nullptr;
    };

    explicit RealtimeVoiceResearchUpdates(const Parts& parts, QObject* parent = nullptr);

    void announceOutcome(const QString& goal, const QString& summary, bool failed, const QString& line);

signals:
    // No conversation took the outcome: the desktop says `line`.
    void outcomeLeftForDesktop(const QString& line);

private:
    Parts m_parts;
};

} // namespace plumora
