#pragma once

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/CompanionToolMissionEvents.h"
#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"
#include "TestSupport/TaskWait.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace plumora::testing {

// Client tools as the tools subsystem would offer them: schemas, and a registry that records
// each run and answers with `answer`.
class FakeToolCatalog : public MacAgentToolCatalog
{
public:
    struct Run
    {
        QString name;
        Json parameters;
    };

    std::vector<MacAgentToolSchema> schemas;
    QSet<QString> integrations;
    std::function<MacAgentToolResult(const QString&, const Json&)> answer = [](const QString&, const Json&) {
        return MacAgentToolResult{true, QStringLiteral("completed"), QStringLiteral("Done."), {}, {}};
    };
    std::vector<Run> runs;
    std::vector<std::optional<MacAgentToolExecutionContext>> contexts;

    std::vector<MacAgentToolSchema> all() const override { return schemas; }
    QSet<QString> composioToolNames() const override { return integrations; }
    // The tool's name with what became of it, so a note shows which label was asked for.
    QString progressLabel(const QString& name) const override { return name + QStringLiteral(" running"); }
    QString completedLabel(const QString& name) const override { return name + QStringLiteral(" done"); }
    QString failedLabel(const QString& name) const override { return name + QStringLiteral(" failed"); }
    std::unique_ptr<MacAgentToolRegistry>
    makeRegistry(std::optional<MacAgentToolExecutionContext> context) override;

    // A tool with one optional string parameter, or with a required enum "action".
    static MacAgentToolSchema tool(const QString& name);
    static MacAgentToolSchema actionTool(const QString& name);
};

struct RecordedDiagnostic
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    DiagnosticsMetadata metadata;
};

class RecordingReportSink : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata.value_or(DiagnosticsMetadata())});
    }
    std::vector<RecordedDiagnostic> events;
};

// Everything a turn handed over, and how it ended.
struct TurnRecord
{
    std::vector<CompanionStreamEvent> events;
    std::exception_ptr error;

    std::vector<QString> tokens() const;
    QString text() const;
    // The service error the turn ended with; none when it ended otherwise.
    std::optional<CompanionConversationServiceError> serviceError() const;
};

// Reads the turn to its end.
TurnRecord readTurn(CompanionStreamEvents& events);

// The built-in flags with screen questions off, so that "read_screen" is declared only where a
// test switches them on.
inline PlumoraFeatureFlags screenQuestionsOff()
{
    PlumoraFeatureFlags flags;
    flags.screenAwareQA = PlumoraFeatureAvailability::off;
    return flags;
}

} // namespace plumora::testing
