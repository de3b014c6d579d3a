#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class BrowserWorkspaceModel;
struct BrowserScriptOutcome;

// What one browser tool did: the text the model reads next, and a screenshot's JPEG.
struct BrowserAgentToolResult
{
    bool success = false;
    QString summary;
    std::optional<QByteArray> imageData;

    bool isError() const { return !success; }
    bool operator==(const BrowserAgentToolResult&) const = default;
};

// Carries out the browser agent's tools in the workspace's active tab: navigation and tabs
// through the workspace, page actions through the page script, and the rest. Only web addresses
// are opened. Everything a page answers is the page's word and comes back as text. Main thread.
class BrowserAgentToolExecutor
{
public:
    explicit BrowserAgentToolExecutor(BrowserWorkspaceModel* workspace);

    // One browser tool by its exact name; `context` is the task it runs in, whose clock times
    // the polls.
    QCoro::Task<BrowserAgentToolResult> execute(TaskContext context, QString name, QJsonObject input);
    // The active page's snapshot, for the opening message.
    QCoro::Task<std::optional<QJsonObject>> tabContentDetails();

private:
    QCoro::Task<BrowserAgentToolResult> navigate(TaskContext context, QString url);
    QCoro::Task<BrowserAgentToolResult> newTab(std::optional<QString> url);
    QCoro::Task<BrowserAgentToolResult> pageAction(QString kind, std::optional<QString> selector,
                                                   std::optional<QString> value);
    QCoro::Task<BrowserAgentToolResult> waitFor(TaskContext context, std::optional<QString> selector,
                                                std::optional<QString> text, double timeoutMs);
    QCoro::Task<BrowserAgentToolResult> evaluate(QString script);
    QCoro::Task<BrowserAgentToolResult> screenshot();
    QCoro::Task<BrowserScriptOutcome> runInActiveTab(QString script, bool pageWorld);

    QPointer<BrowserWorkspaceModel> m_workspace;
};

} // namespace plumora
