#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace plumora::testing {

// One journalled event as the file holds it.
struct JournalEntry
{
    QString level;
    QString category;
    QString message;
    QJsonObject metadata;
};

// Every event written to the journal's sessions so far, oldest first within a session.
inline std::vector<JournalEntry> readJournal(PlumoraDiagnosticsStore& diagnostics)
{
    diagnostics.flush();
    std::vector<JournalEntry> entries;
    QDirIterator files(diagnostics.diagnosticsRootURL(), {QStringLiteral("events.ndjson")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.isEmpty())
                continue;
            entries.push_back({event.value(QStringLiteral("level")).toString(),
                               event.value(QStringLiteral("category")).toString(),
                               event.value(QStringLiteral("message")).toString(),
                               event.value(QStringLiteral("metadata")).toObject()});
        }
    }
    return entries;
}

// The error-reporting side of the journal: every event it hands on.
class RecordingReportSink final : public DiagnosticsReportSink
{
public:
    struct Report
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        std::optional<DiagnosticsMetadata> metadata;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        reports.push_back({level, category, message, metadata});
    }
    std::vector<Report> reports;
};

} // namespace plumora::testing
