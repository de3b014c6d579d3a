#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {
std::string joined(std::string_view outer, const std::string& inner)
{
    if (inner.empty())
        return std::string(outer);
    if (inner.front() == '[')
        return std::string(outer) + inner;
    return std::string(outer) + "." + inner;
}
} // namespace

JsonDecodeError::JsonDecodeError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason)
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{
}

JsonDecodeError JsonDecodeError::within(std::string_view key) const
{
    return JsonDecodeError(joined(key, m_path), m_reason);
}

JsonDecodeError JsonDecodeError::withinIndex(std::size_t index) const
{
    const std::string element = "[" + std::to_string(index) + "]";
    if (m_path.empty())
        return JsonDecodeError(element, m_reason);
    return JsonDecodeError(element + (m_path.front() == '[' ? "" : ".") + m_path, m_reason);
}

Json parseJson(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        throw JsonDecodeError({}, error.what());
    }
}

Json parseJson(const QByteArray& text)
{
    return parseJson(std::string_view(text.constData(), std::size_t(text.size())));
}

} // namespace plumora

namespace nlohmann {

using plumora::JsonDecodeError;

void adl_serializer<QString>::from_json(const json& json, QString& value)
{
    if (!json.is_string())
        throw JsonDecodeError({}, "expected a string");
    value = QString::fromStdString(json.get_ref<const std::string&>());
}

void adl_serializer<QUrl>::from_json(const json& json, QUrl& value)
{
    if (!json.is_string())
        throw JsonDecodeError({}, "expected a URL string");
    const auto& text = json.get_ref<const std::string&>();
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (text.empty() || !url.isValid())
        throw JsonDecodeError({}, "invalid URL \"" + text + "\"");
    value = url;
}

void adl_serializer<QUuid>::from_json(const json& json, QUuid& value)
{
    if (!json.is_string())
        throw JsonDecodeError({}, "expected a UUID string");
    const auto& text = json.get_ref<const std::string&>();
    const QUuid parsed = QUuid::fromString(QString::fromStdString(text));
    // fromString answers the nil UUID for text it cannot read, so only the nil text may give it.
    if (parsed.isNull() && text != "00000000-0000-0000-0000-000000000000")
        throw JsonDecodeError({}, "invalid UUID \"" + text + "\"");
    value = parsed;
}

void adl_serializer<QDateTime>::to_json(json& json, const QDateTime& value)
{
    const QDateTime utc = value.toUTC();
    const auto format = utc.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs;
    json = utc.toString(format).toStdString();
}

void adl_serializer<QDateTime>::from_json(const json& json, QDateTime& value)
{
    if (!json.is_string())
        throw JsonDecodeError({}, "expected an ISO 8601 date string");
    const auto& text = json.get_ref<const std::string&>();
    QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw JsonDecodeError({}, "invalid ISO 8601 date \"" + text + "\"");
    // Text without an offset is taken as UTC, never as the machine's local time.
    if (parsed.timeSpec() == Qt::LocalTime)
        parsed.setTimeSpec(Qt::UTC);
    value = parsed.toUTC();
}

} // namespace nlohmann
