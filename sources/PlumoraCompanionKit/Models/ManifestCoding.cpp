#include "PlumoraCompanionKit/Models/ManifestCoding.h"

#include <limits>

namespace plumora::manifest {

namespace {
std::string typeName(const Json& value)
{
    return value.type_name();
}
} // namespace

void requireObject(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError({}, "expected an object, found " + typeName(value));
}

QString decodeText(const Json& value)
{
    if (!value.is_string())
        throw JsonDecodeError({}, "expected a string, found " + typeName(value));
    return QString::fromStdString(value.get_ref<const std::string&>());
}

double decodeNumber(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number, found " + typeName(value));
    const double number = value.get<double>();
    // The parser turns a literal beyond the range of a double (1e999) into infinity, which no
    // JSON writer can write back; such a number is refused rather than silently changed.
    if (!std::isfinite(number))
        throw JsonDecodeError({}, "number out of range");
    return number;
}

qint64 decodeInteger(const Json& value)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonDecodeError({}, "integer out of range");
        return qint64(number);
    }
    if (value.is_number_float()) {
        // 3.0 and 3e0 are the integer 3; a fraction or a value outside 64 bits is not.
        const double number = value.get<double>();
        constexpr double lowest = -9223372036854775808.0; // -2^63, exact in a double
        if (!std::isfinite(number) || number != std::trunc(number))
            throw JsonDecodeError({}, "expected a whole number");
        if (number < lowest || number >= -lowest)
            throw JsonDecodeError({}, "integer out of range");
        return qint64(number);
    }
    throw JsonDecodeError({}, "expected an integer, found " + typeName(value));
}

bool decodeBoolean(const Json& value)
{
    if (!value.is_boolean())
        throw JsonDecodeError({}, "expected true or false, found " + typeName(value));
    return value.get<bool>();
}

Json encodeText(const QString& value)
{
    return Json(value.toStdString());
}

Json encodeNumber(double value)
{
    return Json(value);
}

} // namespace plumora::manifest
