#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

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
    : DecodeError(path.empty() ? reason : path + ": " + reason), m_path(std::move(path)),
      m_reason(std::move(reason))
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

namespace {
std::string found(const Json& value)
{
    return std::string(", found ") + value.type_name();
}

// nlohmann's own document builder, shown each number's literal text. An integer literal too
// large for 64 bits is stored as a double; one just below the signed minimum rounds onto the
// minimum itself and would then read as a valid integer. Such a literal is stored one step
// further out, so its range is judged by what was written, not by its rounded value.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json>
{
public:
    using json_sax_dom_parser::json_sax_dom_parser;

    bool number_float(double value, const std::string& literal)
    {
        constexpr double minimum = -9223372036854775808.0; // -2^63, exact in a double
        if (value == minimum && isBelowMinimum(literal))
            value = std::nextafter(minimum, -std::numeric_limits<double>::infinity());
        return json_sax_dom_parser::number_float(value, literal);
    }

    bool start_object(std::size_t elements)
    {
        enter();
        return json_sax_dom_parser::start_object(elements);
    }

    bool start_array(std::size_t elements)
    {
        enter();
        return json_sax_dom_parser::start_array(elements);
    }

    bool end_object()
    {
        --m_depth;
        return json_sax_dom_parser::end_object();
    }

    bool end_array()
    {
        --m_depth;
        return json_sax_dom_parser::end_array();
    }

private:
    void enter()
    {
        if (++m_depth > kMaxJsonDepth)
            throw JsonDecodeError({}, "malformed JSON (nested deeper than " + std::to_string(kMaxJsonDepth) +
                                          " levels)");
    }

    std::size_t m_depth = 0;

    static bool isBelowMinimum(const std::string& literal)
    {
        // A long double holds every integer of up to 64 bits exactly.
        long double exact = 0;
        const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), exact);
        return error == std::errc() && exact < -0x1p63L;
    }
};
} // namespace

namespace detail {
void throwUnknownEnumText(const QString& text, const std::string& expected)
{
    throw JsonDecodeError({},
                          "unknown value \"" + text.toStdString() + "\" (expected one of " + expected + ")");
}
} // namespace detail

QString decodeText(const Json& value)
{
    if (!value.is_string())
        throw JsonDecodeError({}, "expected a string" + found(value));
    return QString::fromStdString(value.get_ref<const std::string&>());
}

bool decodeBoolean(const Json& value)
{
    if (!value.is_boolean())
        throw JsonDecodeError({}, "expected true or false" + found(value));
    return value.get<bool>();
}

double decodeNumber(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number" + found(value));
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw JsonDecodeError({}, "number out of range");
    return number;
}

void requireObject(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError({}, "expected an object" + found(value));
}

namespace detail {

void throwIntegerOutOfRange()
{
    throw JsonDecodeError({}, "integer out of range");
}

WholeNumber decodeWholeNumber(const Json& value)
{
    if (value.is_number_unsigned())
        return {false, value.get<std::uint64_t>()};
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // Negating through the unsigned type keeps the minimum's magnitude.
        return number < 0 ? WholeNumber{true, ~std::uint64_t(number) + 1}
                          : WholeNumber{false, std::uint64_t(number)};
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || number != std::trunc(number))
            throw JsonDecodeError({}, "expected a whole number");
        // From -2^63 up to, not including, 2^64: both are exact in a double.
        if (number < -0x1p63 || number >= 0x1p64)
            throwIntegerOutOfRange();
        return number < 0 ? WholeNumber{true, std::uint64_t(-number)}
                          : WholeNumber{false, std::uint64_t(number)};
    }
    throw JsonDecodeError({}, "expected an integer" + found(value));
}

} // namespace detail

Json parseJson(std::string_view text)
{
    Json result;
    DocumentBuilder builder(result);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double ("1e999"), which the parser
        // reports as out of range.
        throw JsonDecodeError({}, std::string("malformed JSON (") + error.what() + ")");
    }
    return result;
}

Json parseJson(const QByteArray& text)
{
    return parseJson(std::string_view(text.constData(), std::size_t(text.size())));
}

QByteArray toMessagePack(const Json& document)
{
    const std::vector<std::uint8_t> bytes = Json::to_msgpack(document);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

Json parseMessagePack(std::string_view bytes)
{
    Json result;
    DocumentBuilder builder(result);
    try {
        Json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::msgpack,
                        /*strict=*/true);
    } catch (const nlohmann::json::exception& error) {
        throw JsonDecodeError({}, std::string("malformed MessagePack (") + error.what() + ")");
    }
    return result;
}

Json parseJsonOrDiscarded(QByteArrayView text)
{
    try {
        return parseJson(std::string_view(text.data(), std::size_t(text.size())));
    } catch (const JsonDecodeError&) {
        return Json(Json::value_t::discarded);
    }
}

} // namespace plumora

namespace nlohmann {

using plumora::JsonDecodeError;

void adl_serializer<QString>::from_json(const json& json, QString& value)
{
    value = plumora::decodeText(json);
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
