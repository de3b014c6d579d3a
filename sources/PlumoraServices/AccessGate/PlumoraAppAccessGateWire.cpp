#include "PlumoraServices/AccessGate/PlumoraAppAccessGateWire.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <QRegularExpression>

namespace plumora::PlumoraAppAccessGateWire {

namespace {

const Json* memberOrNull(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

void requireObject(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError("", "expected an object");
}

const Json& required(const Json& object, const char* key)
{
    const Json* value = memberOrNull(object, key);
    if (!value)
        throw JsonDecodeError(key, "missing");
    return *value;
}

bool boolValue(const Json& value, const char* key)
{
    if (!value.is_boolean())
        throw JsonDecodeError(key, "expected a boolean");
    return value.get<bool>();
}

QString textValue(const Json& value, const char* key)
{
    if (!value.is_string())
        throw JsonDecodeError(key, "expected a text");
    return QString::fromStdString(value.get<std::string>());
}

int integerValue(const Json& value, const char* key)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    } else if (value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return static_cast<int>(value.get<std::uint64_t>());
    }
    throw JsonDecodeError(key, "expected an integer");
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    if (const Json* value = memberOrNull(object, key))
        return textValue(*value, key);
    return std::nullopt;
}

std::optional<int> optionalInteger(const Json& object, const char* key)
{
    if (const Json* value = memberOrNull(object, key))
        return integerValue(*value, key);
    return std::nullopt;
}

std::optional<bool> optionalBool(const Json& object, const char* key)
{
    if (const Json* value = memberOrNull(object, key))
        return boolValue(*value, key);
    return std::nullopt;
}

void putOptional(Json& body, const char* key, const std::optional<QString>& value)
{
    if (value)
        body[key] = value->toStdString();
}

} // namespace

QDateTime decodeTimestamp(const Json& value)
{
    if (!value.is_string())
        throw JsonDecodeError("", "expected a date text");
    const QString text = QString::fromStdString(value.get<std::string>());
    // Qt's ISO reader also takes a date alone or a time without a zone; the gate's dates carry both.
    static const QRegularExpression internetDateTime(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|z|[+-]\d{2}:\d{2})$)"));
    QDateTime parsed;
    if (internetDateTime.match(text).hasMatch())
        parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw JsonDecodeError("", "Invalid ISO 8601 date: " + text.toStdString());
    return parsed;
}

PlumoraAppAccessGateRecord decodeRecord(const Json& object)
{
    requireObject(object);
    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = boolValue(required(object, "allowedToUseApp"), "allowedToUseApp");
    record.jurisdiction = textValue(required(object, "jurisdiction"), "jurisdiction");
    try {
        record.evaluatedAt = decodeTimestamp(required(object, "evaluatedAt"));
    } catch (const JsonDecodeError& error) {
        throw error.path().empty() ? error.within("evaluatedAt") : error;
    }
    record.ageStatus = optionalText(object, "ageStatus");
    record.sessionID = optionalText(object, "sessionId");
    record.kuid = optionalText(object, "kuid");
    return record;
}

PlumoraAppAccessGateRequirements decodeRequirements(const Json& object)
{
    requireObject(object);
    PlumoraAppAccessGateRequirements requirements;
    requirements.jurisdiction = textValue(required(object, "jurisdiction"), "jurisdiction");
    requirements.shouldCollectDateOfBirth = optionalBool(object, "shouldCollectDateOfBirth").value_or(false);
    requirements.shouldDisplay =
        optionalBool(object, "shouldDisplay").value_or(requirements.shouldCollectDateOfBirth);
    requirements.minimumAge = optionalInteger(object, "minimumAge");
    requirements.digitalConsentAge = optionalInteger(object, "digitalConsentAge");
    requirements.civilAge = optionalInteger(object, "civilAge");
    if (const Json* methods = memberOrNull(object, "approvedAgeCollectionMethods")) {
        if (!methods->is_array())
            throw JsonDecodeError("approvedAgeCollectionMethods", "expected an array");
        for (const Json& method : *methods)
            requirements.approvedAgeCollectionMethods.push_back(
                textValue(method, "approvedAgeCollectionMethods[]"));
    }
    return requirements;
}

PlumoraAppAccessGateEvaluation decodeEvaluation(const Json& object)
{
    requireObject(object);
    PlumoraAppAccessGateEvaluation evaluation;
    try {
        evaluation.record = decodeRecord(required(object, "record"));
    } catch (const JsonDecodeError& error) {
        throw error.within("record");
    }
    evaluation.blockingReason = optionalText(object, "blockingReason");
    return evaluation;
}

std::optional<QString> errorEnvelopeMessage(const QByteArray& body)
{
    const Json envelope = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!envelope.is_object())
        return std::nullopt;
    const Json* message = memberOrNull(envelope, "message");
    if (!message || !message->is_string())
        return std::nullopt;
    return QString::fromStdString(message->get<std::string>());
}

Json requirementsRequest(const QString& jurisdiction)
{
    return Json{{"jurisdiction", jurisdiction.toStdString()}};
}

Json evaluationRequest(const QString& jurisdiction, const std::optional<QDate>& dateOfBirth,
                       const std::optional<int>& age)
{
    Json body{{"jurisdiction", jurisdiction.toStdString()}};
    if (dateOfBirth)
        body["dateOfBirth"] = dateOfBirth->toString(Qt::ISODate).toStdString();
    if (age)
        body["age"] = *age;
    return body;
}

Json sessionRefreshRequest(const QString& jurisdiction, const std::optional<QString>& sessionID,
                           const std::optional<QString>& kuid)
{
    Json body{{"jurisdiction", jurisdiction.toStdString()}};
    putOptional(body, "sessionId", sessionID);
    putOptional(body, "kuid", kuid);
    return body;
}

} // namespace plumora::PlumoraAppAccessGateWire
