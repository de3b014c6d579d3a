#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace plumora {

// What the browser agent's model reads of a page and of the tabs, and how it reads what the
// model sends: pure functions of their arguments.
namespace BrowserAgentObservation {

// The page snapshot of the page script as compact sections: the page and its address, the
// viewport, the selection, headings, interactive elements with their refs, and the readable
// text (whole up to 16000 characters with `includeReadableText`, else a preview of 2500).
QString pageObservationSummary(const QJsonObject& snapshot, bool includeReadableText);
// One element's line, "[ref=N] tag role/type "name" x:… selector=…"; none without a numeric ref.
std::optional<QString> elementSummaryLine(const QJsonObject& element);
// "Browser tabs:" and one line per tab.
QString tabSnapshotSummary(const QJsonArray& tabs);

// A number rounded half away from zero, in decimal; "0" for anything else or a value out of range.
QString numberString(const QJsonValue& value);
// An integer from the model: numbers rounded half away from zero, decimal strings with an
// optional sign; none otherwise.
std::optional<qint64> intValue(const QJsonValue& value);
// A tool call's arguments: the "function" object's "arguments" as an object or as the JSON text
// of one; the empty object otherwise.
QJsonObject parseArguments(const QJsonObject& toolCall);
// "image/png" for bytes that start with the PNG signature, else "image/jpeg".
QString detectImageMediaType(const QByteArray& bytes);

// The text cut to `limit` characters with "..." when longer.
QString cut(const QString& text, qsizetype limit);

} // namespace BrowserAgentObservation

} // namespace plumora
