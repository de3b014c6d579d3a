#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// One parameter of a client tool: its JSON type ("string", "integer", "number", "boolean",
// "array", "object"), what it means, and the only values it may take when the set is fixed.
struct JSONSchemaProperty
{
    QString type;
    QString description;
    std::optional<std::vector<QString>> allowedValues;

    bool operator==(const JSONSchemaProperty&) const = default;
};

// The parameters of a client tool: an object with these properties, in declaration order.
struct JSONSchemaObject
{
    QString type = QStringLiteral("object");
    std::vector<std::pair<QString, JSONSchemaProperty>> properties;
    std::vector<QString> required;

    bool operator==(const JSONSchemaObject&) const = default;
};

// How the chat model learns of one client tool.
struct MacAgentToolSchema
{
    QString name;
    QString description;
    JSONSchemaObject parameters;

    bool operator==(const MacAgentToolSchema&) const = default;
    // {"name", "description", "parameters": {"type", "properties" (in order; "enum" only with
    // allowed values), "required"}}, every object's members in that order.
    OrderedJson encoded() const;
    // Why `arguments` does not fit the parameters (not an object, a required one missing, a
    // value of the wrong type or outside its allowed values); none when it fits. Members the
    // schema does not name are allowed, as JSON schemas allow them.
    std::optional<QString> validationFailure(const Json& arguments) const;
};

// What a tool answers. Encoded with exactly these camel-case keys, all always written.
struct MacAgentToolResult
{
    bool ok = false;
    QString status;
    QString spokenSummary;
    std::map<QString, QString> data;
    std::map<QString, QString> recovery;

    bool operator==(const MacAgentToolResult&) const = default;
    Json encoded() const;
};

// The conversation a tool runs in.
struct MacAgentToolExecutionContext
{
    QString companionID;
    QString systemPrompt;
    std::vector<CompanionChatTurn> history;
    bool memoryEnabled = false;

    bool operator==(const MacAgentToolExecutionContext&) const = default;
};

// Runs client tools by name for one conversation turn. Main thread.
class MacAgentToolRegistry
{
public:
    virtual ~MacAgentToolRegistry();
    // Runs the tool; a tool that fails answers with its own result (ok false and a status).
    // Never throws.
    virtual QCoro::Task<MacAgentToolResult> execute(QString toolName, Json parameters) = 0;
};

// The client tools the chat model may be offered, and the registry that runs them. The tools
// themselves belong to the tools subsystem; the conversation only needs these answers.
class MacAgentToolCatalog
{
public:
    virtual ~MacAgentToolCatalog();
    // Every client tool, in catalog order.
    virtual std::vector<MacAgentToolSchema> all() const = 0;
    // The names of the integration tools, declared only when the caller allows each one.
    virtual QSet<QString> composioToolNames() const = 0;
    // The chat's tool note for a tool: while it runs, after it did what was asked, after it
    // failed. Every name has one; names match exactly.
    virtual QString progressLabel(const QString& toolName) const = 0;
    virtual QString completedLabel(const QString& toolName) const = 0;
    virtual QString failedLabel(const QString& toolName) const = 0;
    // A registry for one turn; `context` is absent for callers outside a conversation.
    virtual std::unique_ptr<MacAgentToolRegistry>
    makeRegistry(std::optional<MacAgentToolExecutionContext> context) = 0;
};

} // namespace plumora
