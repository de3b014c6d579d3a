#pragma once

// The coding rules every record of "manifest.json" and "accessories.json" shares, written once.
// A record lists its members with manifestFields(); decoding, encoding and hashing walk that
// list, so a record cannot forget a member in one of them. Equality is the defaulted ==.
//
// Rules: the key is the member's name, matched exactly; a plain member is required (missing or
// null fails), a std::optional member may be missing or null; keys a record does not list are
// ignored; the first failure ends decoding with a JsonDecodeError naming the path to it.
// Encoding leaves absent optionals out.

#include "PlumoraAppSupport/Json.h"

#include <QHashFunctions>
#include <QString>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace plumora::manifest {

// How a member treats a missing or null key.
enum class Presence {
    required,       // missing or null fails
    optional,       // std::optional member: missing or null is absent, absent is not written
    emptyIfMissing, // missing or null reads as a default value; always written
};

template <typename Record, typename Member, Presence presence>
struct Field
{
    std::string_view key;
    Member Record::*member;
};

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

// A member named by its key; its presence follows its type.
template <typename Record, typename Member>
constexpr auto field(std::string_view key, Member Record::*member)
{
    constexpr Presence presence = IsOptional<Member>::value ? Presence::optional : Presence::required;
    return Field<Record, Member, presence>{key, member};
}

// A member whose missing or null key reads as the member's default value.
template <typename Record, typename Member>
constexpr auto fieldOrEmpty(std::string_view key, Member Record::*member)
{
    return Field<Record, Member, Presence::emptyIfMissing>{key, member};
}

template <typename T>
concept Record = requires { T::manifestFields(); };

template <typename T>
concept TextEnum = std::is_enum_v<T> && requires(T value) { plumoraTextCases(value); };

template <typename T>
struct IsVector : std::false_type
{
};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type
{
};

template <typename T>
struct IsTextMap : std::false_type
{
};
template <typename T>
struct IsTextMap<std::map<QString, T>> : std::true_type
{
};

// Strict readers of one JSON value. Any mismatch throws a JsonDecodeError with an empty path;
// the caller adds the member's key.
QString decodeText(const Json& value);
double decodeNumber(const Json& value);
qint64 decodeInteger(const Json& value);
bool decodeBoolean(const Json& value);
void requireObject(const Json& value);

Json encodeText(const QString& value);
Json encodeNumber(double value);

template <typename T>
T decodeValue(const Json& value);

template <Record R>
R decodeRecord(const Json& object);

template <typename T>
T decodeValue(const Json& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return decodeText(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return decodeBoolean(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return decodeNumber(value);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return decodeInteger(value);
    } else if constexpr (TextEnum<T>) {
        return enumFromJson<T>(value);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            throw JsonDecodeError({}, "expected an array");
        T result;
        result.reserve(value.size());
        for (std::size_t index = 0; index < value.size(); ++index) {
            try {
                result.push_back(decodeValue<typename T::value_type>(value[index]));
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
        return result;
    } else if constexpr (IsTextMap<T>::value) {
        requireObject(value);
        T result;
        for (const auto& [key, member] : value.items()) {
            try {
                result.emplace(QString::fromStdString(key), decodeValue<typename T::mapped_type>(member));
            } catch (const JsonDecodeError& error) {
                throw error.within(key);
            }
        }
        return result;
    } else {
        static_assert(Record<T>, "no manifest coding for this type");
        return decodeRecord<T>(value);
    }
}

template <typename T>
Json encodeValue(const T& value);

template <Record R>
Json encodeRecord(const R& record);

template <typename T>
Json encodeValue(const T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return encodeText(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return encodeNumber(value);
    } else if constexpr (TextEnum<T>) {
        return Json(enumText(value));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(encodeValue(element));
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, member] : value)
            object[key.toStdString()] = encodeValue(member);
        return object;
    } else {
        static_assert(Record<T>, "no manifest coding for this type");
        return encodeRecord(value);
    }
}

template <typename Record, typename Member, Presence presence>
void decodeField(const Json& object, Record& record, const Field<Record, Member, presence>& field)
{
    const auto found = object.find(field.key);
    const bool missing = found == object.end() || found->is_null();
    if (missing) {
        if constexpr (presence == Presence::required) {
            throw JsonDecodeError(std::string(field.key),
                found == object.end() ? "missing member" : "null for a required member");
        } else {
            record.*field.member = Member{};
            return;
        }
    }
    try {
        if constexpr (presence == Presence::optional)
            record.*field.member = decodeValue<typename Member::value_type>(*found);
        else
            record.*field.member = decodeValue<Member>(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within(field.key);
    }
}

template <typename Record, typename Member, Presence presence>
void encodeField(Json& object, const Record& record, const Field<Record, Member, presence>& field)
{
    const Member& value = record.*field.member;
    if constexpr (presence == Presence::optional) {
        if (value)
            object[std::string(field.key)] = encodeValue(*value);
    } else {
        object[std::string(field.key)] = encodeValue(value);
    }
}

template <Record R>
R decodeRecord(const Json& object)
{
    requireObject(object);
    R record{};
    // Members are read in declaration order, so the first failure is the one a reader of the
    // file would meet first.
    std::apply([&](const auto&... fields) { (decodeField(object, record, fields), ...); }, R::manifestFields());
    return record;
}

template <Record R>
Json encodeRecord(const R& record)
{
    Json object = Json::object();
    std::apply([&](const auto&... fields) { (encodeField(object, record, fields), ...); }, R::manifestFields());
    return object;
}

// Hashing agrees with equality: numbers that compare equal (0.0 and -0.0) hash equally, and an
// absent optional hashes differently from a present empty value.
class Hasher
{
public:
    explicit Hasher(size_t seed) : m_seed(seed) {}
    size_t value() const { return m_seed; }

    template <typename T>
    void add(const T& value)
    {
        if constexpr (std::is_same_v<T, QString>) {
            mix(qHash(value));
        } else if constexpr (std::is_same_v<T, double>) {
            mix(value == 0.0 ? 0 : qHash(value));
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64>) {
            mix(qHash(value));
        } else if constexpr (TextEnum<T>) {
            mix(qHash(QString::fromStdString(enumText(value))));
        } else if constexpr (IsOptional<T>::value) {
            mix(value ? 1 : 0);
            if (value)
                add(*value);
        } else if constexpr (IsVector<T>::value) {
            mix(value.size());
            for (const auto& element : value)
                add(element);
        } else if constexpr (IsTextMap<T>::value) {
            mix(value.size());
            for (const auto& [key, member] : value) {
                add(key);
                add(member);
            }
        } else {
            static_assert(Record<T>, "no manifest hashing for this type");
            std::apply([&](const auto&... fields) { (add(value.*fields.member), ...); }, T::manifestFields());
        }
    }

private:
    void mix(size_t hash) { m_seed ^= hash + 0x9e3779b97f4a7c15ULL + (m_seed << 6) + (m_seed >> 2); }

    size_t m_seed;
};

template <typename T>
size_t hashValue(const T& value, size_t seed = 0)
{
    Hasher hasher(seed);
    hasher.add(value);
    return hasher.value();
}

} // namespace plumora::manifest

namespace plumora {

// Every record is usable as a key of QHash/QSet and std::unordered_*.
template <manifest::Record R>
size_t qHash(const R& record, size_t seed = 0)
{
    return manifest::hashValue(record, seed);
}

} // namespace plumora

template <plumora::manifest::Record R>
struct std::hash<R>
{
    size_t operator()(const R& record) const { return plumora::manifest::hashValue(record); }
};
