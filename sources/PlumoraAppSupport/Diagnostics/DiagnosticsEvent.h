#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <map>
#include <optional>

namespace plumora {

enum class PlumoraDiagnosticsLogLevel {
    info,
    warning,
    error,
};
PLUMORA_JSON_TEXT_ENUM(PlumoraDiagnosticsLogLevel, {PlumoraDiagnosticsLogLevel::info, "info"},
                       {PlumoraDiagnosticsLogLevel::warning, "warning"},
                       {PlumoraDiagnosticsLogLevel::error, "error"})

// An event's metadata: text keys to text values, kept in key order because every file that
// holds it writes its keys sorted. "None" and "empty" differ: an empty map is still written.
using DiagnosticsMetadata = std::map<QString, QString>;

// Where the journal hands each recorded event before it writes it: error reporting in the app,
// a recording double in tests. `report` runs on the recording caller's thread, must return at
// once and must never throw; it receives the full metadata and reduces it itself.
class DiagnosticsReportSink
{
public:
    virtual ~DiagnosticsReportSink() = default;
    virtual void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                        const std::optional<DiagnosticsMetadata>& metadata) = 0;
};

} // namespace plumora
