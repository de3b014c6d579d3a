#include "PlumoraApp/Browser/BrowserAgentSession.h"

#include "PlumoraApp/Browser/BrowserReportWindowController.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QTimeZone>

#include <cmath>

namespace plumora {

namespace {

const QString mailbox = QStringLiteral("\U0001F4EC");

QString trimmedLines(const QString& text)
{
    return text.trimmed();
}

} // namespace

BrowserAgentSession::BrowserAgentSession(const Needs& needs, QObject* parent)
    : QObject(parent), m_needs(needs), m_llm(needs.languageModelClient),
      m_runTask(needs.clock, this, QStringLiteral("browser run")),
      m_idleReset(needs.clock, this, QStringLiteral("browser idle reset"))
{
    connect(&m_needs.window, &BrowserWorkspaceWindowController::goalSubmitted, this,
            [this](const QString& goal) { startRun(goal, Launch::foreground); });
    connect(&m_needs.window, &BrowserWorkspaceWindowController::stopRequested, this,
            &BrowserAgentSession::requestStop);
    connect(&m_needs.window, &BrowserWorkspaceWindowController::closedByUser, this,
            &BrowserAgentSession::requestStop);
}

BrowserAgentSession::~BrowserAgentSession()
{
    m_runTask.cancel();
    m_idleReset.cancel();
}

bool BrowserAgentSession::showsActivity() const
{
    return isEnabled() && m_phase != Phase::idle;
}

void BrowserAgentSession::setPhase(Phase phase, int step, const QString& text)
{
    if (phase == m_phase && step == m_step && text == m_phaseText)
        return;
    m_phase = phase;
    m_step = step;
    m_phaseText = text;
    Q_EMIT phaseChanged();
}

std::optional<QString> BrowserAgentSession::startRun(const QString& goal, Launch launch)
{
    if (!isEnabled())
        return std::nullopt;
    const QString trimmed = goal.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    BrowserWorkspaceModel& workspace = m_needs.workspace;
    if (isRunning()) {
        workspace.appendAgentMessage(
            QStringLiteral("I'm already working on something — let that finish first."));
        if (launch == Launch::foreground)
            m_needs.window.show();
        return std::nullopt;
    }
    if (launch == Launch::foreground)
        m_needs.window.show();
    else
        m_needs.window.showHidden();
    workspace.appendUserMessage(trimmed);
    // Without web views every tool would fail and the model might still call the goal done.
    if (const std::optional<QString>& reason = m_needs.window.unavailableReason()) {
        workspace.appendAgentMessage(*reason);
        m_idleReset.cancel();
        const QString refusal = QStringLiteral("The browser run couldn't start. ") + *reason;
        finish(trimmed, {BrowserRunStatus::failed, refusal, 0});
        return refusal;
    }
    workspace.setIsRunningBrowserPlan(true);
    m_idleReset.cancel();
    setPhase(Phase::running, 0);

    m_activeRunner = std::make_unique<BrowserAgentRunner>(
        BrowserAgentRunner::Parts{.workspace = &workspace, .llm = m_llm});
    connect(m_activeRunner.get(), &BrowserAgentRunner::stepStarted, this, [this](int step) {
        if (m_phase == Phase::running)
            setPhase(Phase::running, step);
    });
    BrowserAgentRunner* runner = m_activeRunner.get();
    const std::vector<BrowserAgentPriorTurn> priorTurns = m_priorTurns;
    m_runTask.start([this, runner, trimmed, priorTurns](TaskContext context) -> QCoro::Task<> {
        const BrowserRunOutcome outcome = co_await runner->run(context, trimmed, priorTurns);
        // The session's end cancels this task; an outcome that arrives anyway is dropped.
        if (context.isCancelled())
            co_return;
        finish(trimmed, outcome);
    });
    return std::nullopt;
}

void BrowserAgentSession::requestStop()
{
    if (m_activeRunner)
        m_activeRunner->requestCancel();
}

void BrowserAgentSession::finish(const QString& goal, const BrowserRunOutcome& outcome)
{
    // The runner is still on the stack of the task that calls this: it goes once that unwinds.
    if (m_activeRunner)
        m_activeRunner.release()->deleteLater();
    BrowserWorkspaceModel& workspace = m_needs.workspace;
    workspace.setIsRunningBrowserPlan(false);
    workspace.setBrowserAgentStatus(QString());

    const bool onScreen = m_needs.window.isOnScreen();
    if (onScreen) {
        workspace.pauseAllMediaPlayback();
    } else {
        workspace.teardownWebContent();
        m_needs.window.closeWindow();
    }

    const QString summary = trimmedLines(outcome.summary);
    if (!summary.isEmpty()) {
        m_priorTurns.push_back({goal, summary});
        if (m_priorTurns.size() > std::size_t(keptPriorTurns))
            m_priorTurns.erase(m_priorTurns.begin(), m_priorTurns.end() - keptPriorTurns);
    }

    switch (outcome.status) {
    case BrowserRunStatus::cancelled:
        setPhase(Phase::idle);
        break;
    case BrowserRunStatus::failed:
        m_lastReport = BrowserRunReport{goal, summary, true, m_needs.clock.now()};
        Q_EMIT lastReportChanged();
        setPhase(Phase::failed, 0, summary);
        Q_EMIT outcomeAnnounced(goal, summary, true,
                                QStringLiteral("I hit a snag with that research — the note's in your chat."));
        Q_EMIT researchNoteWritten(researchNote(goal, summary, true));
        scheduleIdleReset();
        break;
    case BrowserRunStatus::done:
    case BrowserRunStatus::maxSteps:
    case BrowserRunStatus::softFinish:
        m_lastReport = BrowserRunReport{goal, summary, false, m_needs.clock.now()};
        Q_EMIT lastReportChanged();
        setPhase(Phase::resultReady, 0, summary);
        Q_EMIT outcomeAnnounced(goal, summary, false, QStringLiteral("Done! I've mailed you what I found."));
        Q_EMIT researchNoteWritten(researchNote(goal, summary, false));
        if (onScreen)
            scheduleIdleReset();
        break;
    }

    if (m_needs.diagnostics)
        m_needs.diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("browser"),
            QStringLiteral("browser_run_finished"),
            DiagnosticsMetadata{{QStringLiteral("steps"), QString::number(outcome.steps)},
                                {QStringLiteral("status"), browserRunStatusWord(outcome.status)}});
}

void BrowserAgentSession::scheduleIdleReset()
{
    m_idleReset.start([this](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(idleResetDelay);
        if (m_phase == Phase::resultReady || m_phase == Phase::failed)
            setPhase(Phase::idle);
    });
}

void BrowserAgentSession::openLastReport()
{
    if (!isRunning())
        openReport(std::nullopt);
}

void BrowserAgentSession::openReport(const std::optional<QString>& fallbackText)
{
    if (m_phase == Phase::resultReady)
        setPhase(Phase::idle);
    std::optional<BrowserRunReport> report;
    if (!fallbackText) {
        report = m_lastReport;
    } else {
        const BrowserRunReport fromNote = reportFromChatRow(*fallbackText, m_needs.clock.now());
        report = m_lastReport && noteGoalLine(m_lastReport->goal) == fromNote.goal ? m_lastReport : fromNote;
    }
    if (report)
        m_needs.reports.show(*report);
}

double BrowserAgentSession::pulseOpacity() const
{
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return pulseOpacityAt(double(referenceDate.msecsTo(m_needs.clock.now())) / 1000.0);
}

double BrowserAgentSession::pulseOpacityAt(double seconds)
{
    constexpr double period = 1.8;
    return 0.55 + 0.45 * (std::sin(2 * M_PI * seconds / period) + 1) * 0.5;
}

QString BrowserAgentSession::noteGoalLine(const QString& goal)
{
    QString line = QString(goal).replace(u'\n', u' ').trimmed();
    if (line.size() > 80)
        line = line.left(80) + QStringLiteral("…");
    return line;
}

QString BrowserAgentSession::researchNote(const QString& goal, const QString& summary, bool failed)
{
    const QString header =
        mailbox +
        (failed ? QStringLiteral(" Couldn't finish researching ") : QStringLiteral(" Research report for ")) +
        u'"' + noteGoalLine(goal) + u'"';
    const QString body = summary.trimmed();
    return body.isEmpty() ? header : header + QStringLiteral("\n\n") + body;
}

BrowserRunReport BrowserAgentSession::reportFromChatRow(const QString& text, const QDateTime& now)
{
    QString rest = text;
    if (rest.startsWith(mailbox)) {
        rest = rest.mid(mailbox.size());
        // Horizontal white space only: a line break may begin the body.
        qsizetype start = 0;
        while (start < rest.size() && (rest.at(start) == u' ' || rest.at(start) == u'\t'))
            ++start;
        qsizetype end = rest.size();
        while (end > start && (rest.at(end - 1) == u' ' || rest.at(end - 1) == u'\t'))
            --end;
        rest = rest.mid(start, end - start);
    }
    const bool failed = rest.startsWith(QLatin1String("Couldn't finish"));
    QStringList parts = rest.split(QStringLiteral("\n\n"));
    const QString header = parts.takeFirst();
    const QString body = parts.join(QStringLiteral("\n\n"));
    const qsizetype firstQuote = header.indexOf(u'"');
    const qsizetype lastQuote = header.lastIndexOf(u'"');
    QString goal;
    if (firstQuote >= 0 && lastQuote > firstQuote)
        goal = header.mid(firstQuote + 1, lastQuote - firstQuote - 1);
    else
        goal = failed ? QStringLiteral("Research") : QStringLiteral("Research report");
    return {goal, body.isEmpty() ? header : body, failed, now};
}

} // namespace plumora
