#pragma once

#include "PlumoraApp/Browser/BrowserAgentToolExecutor.h"
#include "PlumoraAppSupport/Task.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

class BrowserWorkspaceModel;
class SupabaseAgentLLMService;

// An earlier goal of the same session and how it ended, carried into the next run.
struct BrowserAgentPriorTurn
{
    QString userPrompt;
    QString assistantSummary;

    bool operator==(const BrowserAgentPriorTurn&) const = default;
};

enum class BrowserRunStatus { done, cancelled, maxSteps, softFinish, failed };

// "done", "cancelled", "max_steps", "soft_finish", "failed".
QString browserRunStatusWord(BrowserRunStatus status);

struct BrowserRunOutcome
{
    BrowserRunStatus status = BrowserRunStatus::softFinish;
    QString summary;
    int steps = 0;

    bool operator==(const BrowserRunOutcome&) const = default;
};

// One run of the browser agent: the conversation with the language model behind the backend's
// "llm-proxy" function, step by step, each reply's browser tools carried out in the workspace's
// active tab, until the model calls done, answers without tools, 40 steps have run, a stop is
// asked for or the model cannot be reached. Everything a page answers is the page's word: it
// goes to the model as text and decides nothing here. Main thread.
class BrowserAgentRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr int stepLimit = 40;
    static constexpr int checkInInterval = 5;

    struct Parts
    {
        // Where the run shows its status and messages and takes its pictures; none shows nothing.
        BrowserWorkspaceModel* workspace = nullptr;
        const SupabaseAgentLLMService& llm;
    };

    explicit BrowserAgentRunner(Parts parts, QObject* parent = nullptr);
    ~BrowserAgentRunner() override;

    // A stop: read at the start of a step, before a reply's tool calls and at the end.
    void requestCancel() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }
    int currentStep() const { return m_currentStep; }

    // Never throws: every failure becomes the outcome. `context` is the task the run is in; its
    // clock times the pauses.
    QCoro::Task<BrowserRunOutcome> run(TaskContext context, QString goal,
                                       std::vector<BrowserAgentPriorTurn> priorTurns);

    static QString systemPrompt();
    // The exact request body: {"messages", "tools"}.
    static QByteArray requestBody(const QJsonArray& messages);
    // Replaces the images of all but the newest `keepingLast` image-bearing user messages.
    static void pruneOldScreenshots(QJsonArray& messages, int keepingLast);

Q_SIGNALS:
    // A step starts; steps count from 1.
    void stepStarted(int step);

private:
    struct StepReply;

    QCoro::Task<QJsonObject> callModel(const QJsonArray& messages);
    QCoro::Task<QJsonObject> openingMessage(const QString& goal);
    void setStatus(const QString& text);
    void postToSidebar(const QString& text);
    BrowserRunOutcome ending(int step, bool lastStepRan, const std::optional<QString>& doneSummary,
                             const QString& lastAssistantText);

    QPointer<BrowserWorkspaceModel> m_workspace;
    BrowserAgentToolExecutor m_tools;
    const SupabaseAgentLLMService& m_llm;
    bool m_cancelRequested = false;
    int m_currentStep = 0;
};

} // namespace plumora
