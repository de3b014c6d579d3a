#pragma once

#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora::PlumoraAppAccessGateWire {

// The gate's replies, in its camelCase keys. Each throws JsonDecodeError on a missing required
// key or a value of another type; absent or null optional keys read as absent, unknown keys are
// ignored.
PlumoraAppAccessGateRecord decodeRecord(const Json& object);
// "shouldDisplay" missing or null follows "shouldCollectDateOfBirth".
PlumoraAppAccessGateRequirements decodeRequirements(const Json& object);
PlumoraAppAccessGateEvaluation decodeEvaluation(const Json& object);
// The "message" of an error reply; none for a body that is not an object with a text there.
std::optional<QString> errorEnvelopeMessage(const QByteArray& body);

// A reply timestamp: internet date-time with a zone designator, with or without a fraction.
// Throws JsonDecodeError "Invalid ISO 8601 date: <text>" for anything else.
QDateTime decodeTimestamp(const Json& value);

// The request bodies; absent values are left out, never null.
Json requirementsRequest(const QString& jurisdiction);
// The birthday is the calendar day as picked, written "yyyy-MM-dd" in ASCII digits.
Json evaluationRequest(const QString& jurisdiction, const std::optional<QDate>& dateOfBirth,
                       const std::optional<int>& age);
Json sessionRefreshRequest(const QString& jurisdiction, const std::optional<QString>& sessionID,
                           const std::optional<QString>& kuid);

} // namespace plumora::PlumoraAppAccessGateWire
