#pragma once

#include "PlumoraApp/Browser/BrowserAgentRunner.h"
#include "PlumoraApp/Browser/BrowserRecords.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/SupabaseAgentLLMService.h"
#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
class BrowserReportWindowController;
class BrowserWorkspaceModel;
class BrowserWorkspaceWindowController;
class Clock;
class PlumoraDiagnosticsStore;

// The one owner of browser-agent runs: one at a time, in the background (the workspace window
// hidden) for the companion's browse_web tool or in the open window for its sidebar; the last
// eight goals and outcomes go to the next run. A finished run becomes the report, a research
// note in the companion chat and a line on the desktop (the tools' desktop presence takes both).
// Main thread.
class BrowserAgentSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the browser composition")
    Q_PROPERTY(plumora::BrowserAgentSession::Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY phaseChanged)
    Q_PROPERTY(bool resultReady READ isResultReady NOTIFY phaseChanged)
    // The desktop shows the run's dot: the feature is on and the phase is not idle.
    Q_PROPERTY(bool showsActivity READ showsActivity NOTIFY phaseChanged)

public:
    enum class Phase { running, resultReady, failed, idle };
    Q_ENUM(Phase)
    enum class Launch { background, foreground };

    struct Needs
    {
        Clock& clock;
        // Whether the agent may run at all (only enabled counts).
        PlumoraFeatureAvailability availability;
        // The backend's client for the language model; none without a backend.
        std::shared_ptr<BackendClient> languageModelClient;
        BrowserWorkspaceModel& workspace;
        BrowserWorkspaceWindowController& window;
        BrowserReportWindowController& reports;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    static constexpr int keptPriorTurns = 8;
    static constexpr Duration idleResetDelay = std::chrono::seconds(3);

    explicit BrowserAgentSession(const Needs& needs, QObject* parent = nullptr);
    ~BrowserAgentSession() override;

    Phase phase() const { return m_phase; }
    // The step of a running phase (0 before the first); the summary or message of a finished one.
    int step() const { return m_step; }
    const QString& phaseText() const { return m_phaseText; }
    bool isRunning() const { return m_phase == Phase::running; }
    bool isResultReady() const { return m_phase == Phase::resultReady; }
    bool showsActivity() const;
    bool isEnabled() const { return m_needs.availability == PlumoraFeatureAvailability::enabled; }
    const std::optional<BrowserRunReport>& lastReport() const { return m_lastReport; }
    const std::vector<BrowserAgentPriorTurn>& priorTurns() const { return m_priorTurns; }
    BrowserAgentRunner* activeRunner() const { return m_activeRunner.get(); }

    // Starts a run for `goal`; nothing for a blank goal or with the feature off, the busy
    // message while one runs. When the browser cannot start, the run ends at once as failed
    // and what it reports is returned; none otherwise.
    std::optional<QString> startRun(const QString& goal, Launch launch);
    // Asks the running run to stop at its next step; nothing without one.
    Q_INVOKABLE void requestStop();
    // The dot's click: the last report, when no run is in progress.
    Q_INVOKABLE void openLastReport();
    // Opens a report: the last one, or the one a chat note's text holds.
    void openReport(const std::optional<QString>& fallbackText);
    // A research note in the chat was clicked.
    Q_INVOKABLE void openReportFromNote(const QString& text) { openReport(text); }

    // The working dot's opacity now: 0.55 to 1.0 over 1.8 s, from absolute time so every dot
    // pulses alike.
    Q_INVOKABLE double pulseOpacity() const;
    static double pulseOpacityAt(double secondsSinceReferenceDate);

    // A research note's text read back into a report.
    static BrowserRunReport reportFromChatRow(const QString& text, const QDateTime& now);
    // The goal as a note shows it: one line, at most 80 characters and "…".
    static QString noteGoalLine(const QString& goal);
    static QString researchNote(const QString& goal, const QString& summary, bool failed);

Q_SIGNALS:
    void phaseChanged();
    void lastReportChanged();
    // The note for the companion chat ("📬 …").
    void researchNoteWritten(const QString& note);
    // The line the companion says on the desktop when a run ends.
    // A run ended with a report (`failed` for a failed one); `line` is what the companion says of it.
    void outcomeAnnounced(const QString& goal, const QString& summary, bool failed, const QString& line);

private:
    void setPhase(Phase phase, int step = 0, const QString& text = {});
    void finish(const QString& goal, const BrowserRunOutcome& outcome);
    void scheduleIdleReset();

    Needs m_needs;
    SupabaseAgentLLMService m_llm;
    Phase m_phase = Phase::idle;
    int m_step = 0;
    QString m_phaseText;
    std::optional<BrowserRunReport> m_lastReport;
    std::vector<BrowserAgentPriorTurn> m_priorTurns;
    std::unique_ptr<BrowserAgentRunner> m_activeRunner;
    // Declared after what their routines touch, so they are cancelled first.
    SerialTask m_runTask;
    SerialTask m_idleReset;
};

} // namespace plumora
