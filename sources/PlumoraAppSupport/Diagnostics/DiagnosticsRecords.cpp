#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <QFile>

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::DiagnosticsSessionState);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::DiagnosticsEventRecord);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraDiagnosticsRecoverySummary);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::DiagnosticsExportManifest);

namespace plumora {

namespace DiagnosticsJson {

QDateTime wholeSeconds(const QDateTime& time)
{
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
}

QByteArray pretty(const Json& value)
{
    // nlohmann keeps object keys sorted.
    return QByteArray::fromStdString(value.dump(2)) + '\n';
}

QByteArray line(const DiagnosticsEventRecord& event)
{
    return QByteArray::fromStdString(Json(event).dump()) + '\n';
}

} // namespace DiagnosticsJson

std::vector<DiagnosticsEventRecord> readDiagnosticsEventLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(path, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray contents = file.readAll();
    std::vector<DiagnosticsEventRecord> events;
    qsizetype start = 0;
    for (int lineNumber = 1;; ++lineNumber) {
        const qsizetype end = contents.indexOf('\n', start);
        if (end < 0)
            break; // nothing left, or a torn last line
        const QByteArray text = contents.mid(start, end - start);
        start = end + 1;
        try {
            events.push_back(parseJson(text).get<DiagnosticsEventRecord>());
        } catch (const JsonDecodeError& error) {
            throw JsonDecodeError("line " + std::to_string(lineNumber), error.what());
        }
    }
    return events;
}

} // namespace plumora
