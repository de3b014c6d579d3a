#include "ChatStreamTestSupport.h"

namespace plumora::testing {

namespace {

class FakeRegistry : public MacAgentToolRegistry
{
public:
    explicit FakeRegistry(FakeToolCatalog& catalog) : m_catalog(catalog) {}
    QCoro::Task<MacAgentToolResult> execute(QString toolName, Json parameters) override
    {
        m_catalog.runs.push_back({toolName, parameters});
        co_return m_catalog.answer(toolName, parameters);
    }

private:
    FakeToolCatalog& m_catalog;
};

QCoro::Task<TurnRecord> readAll(CompanionStreamEvents* events)
{
    TurnRecord record;
    try {
        while (const auto event = co_await events->next())
            record.events.push_back(*event);
    } catch (...) {
        record.error = std::current_exception();
    }
    co_return record;
}

} // namespace

std::unique_ptr<MacAgentToolRegistry>
FakeToolCatalog::makeRegistry(std::optional<MacAgentToolExecutionContext> context)
{
    contexts.push_back(std::move(context));
    return std::make_unique<FakeRegistry>(*this);
}

MacAgentToolSchema FakeToolCatalog::tool(const QString& name)
{
    return MacAgentToolSchema{
        name, QStringLiteral("A tool."),
        JSONSchemaObject{
            QStringLiteral("object"),
            {{QStringLiteral("question"),
              JSONSchemaProperty{QStringLiteral("string"), QStringLiteral("What to ask."), std::nullopt}}},
            {}}};
}

MacAgentToolSchema FakeToolCatalog::actionTool(const QString& name)
{
    return MacAgentToolSchema{
        name, QStringLiteral("A tool with an action."),
        JSONSchemaObject{
            QStringLiteral("object"),
            {{QStringLiteral("action"),
              JSONSchemaProperty{QStringLiteral("string"), QStringLiteral("What to do."),
                                 std::vector<QString>{QStringLiteral("play"), QStringLiteral("pause")}}}},
            {QStringLiteral("action")}}};
}

std::vector<QString> TurnRecord::tokens() const
{
    std::vector<QString> found;
    for (const CompanionStreamEvent& event : events) {
        if (event.kind == CompanionStreamEvent::Kind::token)
            found.push_back(event.text);
    }
    return found;
}

QString TurnRecord::text() const
{
    QString joined;
    for (const QString& token : tokens())
        joined += token;
    return joined;
}

std::optional<CompanionConversationServiceError> TurnRecord::serviceError() const
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const CompanionConversationServiceError& failure) {
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

TurnRecord readTurn(CompanionStreamEvents& events)
{
    return waitForTaskResult(readAll(&events));
}

} // namespace plumora::testing
