#include "PlumoraServices/Analytics/PostHogRemoteFlags.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

QString remoteFlagJsonText(const Json& value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

RemoteFeatureFlagValue remoteFlagFromDetail(const Json& detail)
{
    using Kind = RemoteFeatureFlagValue::Kind;
    if (!detail.is_object())
        return {Kind::other, remoteFlagJsonText(detail)};
    const auto variant = detail.find("variant");
    if (variant != detail.end() && !variant->is_null()) {
        if (variant->is_string())
            return {Kind::text, QString::fromStdString(variant->get<std::string>())};
        return {Kind::other, remoteFlagJsonText(*variant)};
    }
    const auto enabled = detail.find("enabled");
    if (enabled != detail.end() && enabled->is_boolean())
        return {Kind::boolean, enabled->get<bool>() ? QStringLiteral("true") : QStringLiteral("false")};
    return {Kind::other, remoteFlagJsonText(enabled != detail.end() ? *enabled : Json())};
}

QString remoteFlagTypeName(const QString& jsonText)
{
    try {
        const Json value = parseJson(jsonText.toUtf8());
        if (value.is_number_integer())
            return QStringLiteral("Int");
        if (value.is_number())
            return QStringLiteral("Double");
        if (value.is_object())
            return QStringLiteral("Dictionary");
        if (value.is_array())
            return QStringLiteral("Array");
        if (value.is_null())
            return QStringLiteral("NSNull");
    } catch (const std::exception&) {
    }
    return QStringLiteral("Unknown");
}

} // namespace

namespace PostHogRemoteFlags {

Answer decode(const QByteArray& body)
{
    const Json json = parseJson(body);
    requireObject(json);
    const auto flags = json.find("flags");
    if (flags == json.end())
        throw JsonDecodeError("flags", "missing");
    if (!flags->is_object())
        throw JsonDecodeError("flags", "not an object");
    Answer answer;
    for (const auto& [key, detail] : flags->items())
        answer.flags.emplace(QString::fromStdString(key), remoteFlagFromDetail(detail));
    const auto errors = json.find("errorsWhileComputingFlags");
    answer.errorsWhileComputingFlags = errors != json.end() && errors->is_boolean() && errors->get<bool>();
    return answer;
}

QString rawDescription(const std::optional<RemoteFeatureFlagValue>& value)
{
    if (!value)
        return QStringLiteral("nil [nil]");
    switch (value->kind) {
    case RemoteFeatureFlagValue::Kind::boolean:
        return QStringLiteral("Optional(%1) [Bool]").arg(value->rawText);
    case RemoteFeatureFlagValue::Kind::text:
        return QStringLiteral("Optional(\"%1\") [String]").arg(value->rawText);
    case RemoteFeatureFlagValue::Kind::other:
        break;
    }
    return QStringLiteral("Optional(%1) [%2]").arg(value->rawText, remoteFlagTypeName(value->rawText));
}

} // namespace PostHogRemoteFlags

} // namespace plumora
