#pragma once

// The declaring half of the record coder (JsonRecord.h): a record's header lists its members with
// record::field and declares its coding with PLUMORA_JSON_RECORD_EXTERN, and it is usable as a
// QHash, QSet and std::unordered_* key, with only the JSON library's forward declarations. The
// coding itself (decode, encode) is in JsonRecord.h, which the record's source file includes.

#include "PlumoraAppSupport/JsonDateStrategy.h"
#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace plumora {

template <typename T>
concept JsonRecord = requires
{
    T::jsonFields();
};

namespace record {

// How a member treats a missing or null key.
enum class Presence {
    required,       // missing or null fails
    optional,       // std::optional member: missing or null is absent, absent is not written
    emptyIfMissing, // missing or null reads as a default value; always written
};

template <typename Record, typename Member, Presence presence> struct Field
{
    std::string_view key;
    Member Record::*member;
};

template <typename T> struct IsOptional : std::false_type
{
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};

template <typename T> struct IsVector : std::false_type
{
};
template <typename T> struct IsVector<std::vector<T>> : std::true_type
{
};

template <typename T> struct IsSet : std::false_type
{
};
template <typename T> struct IsSet<std::set<T>> : std::true_type
{
};

template <typename T> struct IsTextMap : std::false_type
{
};
template <typename T> struct IsTextMap<std::map<QString, T>> : std::true_type
{
};

// A member named by its key; its presence follows its type.
template <typename Record, typename Member> constexpr auto field(std::string_view key, Member Record::*member)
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

// A required text enum member whose raw text names no case reads as `fallback` (a value written
// by a later version); a missing key or another JSON type still fails.
template <typename Record, typename Enum> struct FallbackEnumField
{
    std::string_view key;
    Enum Record::*member;
    Enum fallback;
};
template <typename Record, typename Enum>
constexpr auto fieldOrFallback(std::string_view key, Enum Record::*member, Enum fallback)
{
    return FallbackEnumField<Record, Enum>{key, member, fallback};
}

// A value type that codes itself: `static T fromJson(const Json&)` (throwing JsonDecodeError)
// and `Json toJson() const`, like ReferenceDate.
template <typename T>
concept SelfCodedJson = requires(const T& value, const Json& json)
{
    {
        T::fromJson(json)
        } -> std::same_as<T>;
    {
        value.toJson()
        } -> std::same_as<Json>;
};

// A self-coded value whose form depends on the dates' strategy, like ReferenceDate.
template <typename T>
concept DateCodedJson = requires(const T& value, const Json& json, JsonDateStrategy dates)
{
    {
        T::fromJson(json, dates)
        } -> std::same_as<T>;
    {
        value.toJson(dates)
        } -> std::same_as<Json>;
};

// Leaf values the nlohmann serializers of Json.h already read strictly.
template <typename T>
concept QtLeaf = std::is_same_v<T, QUuid> || std::is_same_v<T, QUrl> || std::is_same_v<T, QDateTime>;

class Hasher;

template <JsonRecord R> R decodeRecord(const Json& object);
template <JsonRecord R> R decodeRecord(const Json& object, JsonDateStrategy dates);
template <JsonRecord R> Json encodeRecord(const R& record);
template <JsonRecord R> Json encodeRecord(const R& record, JsonDateStrategy dates);
template <JsonRecord R> void hashRecord(Hasher& hasher, const R& record);

// Hashing agrees with equality: numbers that compare equal (0.0 and -0.0) hash equally, and an
// absent optional hashes differently from a present empty value.
class Hasher
{
public:
    explicit Hasher(std::size_t seed) : m_seed(seed) {}
    std::size_t value() const { return m_seed; }

    template <typename T> void add(const T& value)
    {
        using ::qHash; // Qt's overloads for built-in types, which plumora's record qHash would hide
        if constexpr (std::is_same_v<T, double>) {
            mix(value == 0.0 ? 0 : qHash(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            mix(qHash(QByteArrayView(value.data(), qsizetype(value.size()))));
        } else if constexpr (std::is_same_v<T, Json>) {
            mix(std::hash<T>{}(value));
        } else if constexpr (TextEnum<T>) {
            mix(qHash(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (IsOptional<T>::value) {
            mix(value ? 1 : 0);
            if (value)
                add(*value);
        } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
            mix(value.size());
            for (const auto& element : value)
                add(element);
        } else if constexpr (IsTextMap<T>::value) {
            mix(value.size());
            for (const auto& [key, member] : value) {
                add(key);
                add(member);
            }
        } else if constexpr (JsonRecord<T>) {
            hashRecord(*this, value);
        } else {
            mix(qHash(value));
        }
    }

private:
    void mix(std::size_t hash) { m_seed ^= hash + 0x9e3779b97f4a7c15ULL + (m_seed << 6) + (m_seed >> 2); }

    std::size_t m_seed;
};

template <typename T> std::size_t hash(const T& value, std::size_t seed = 0)
{
    Hasher hasher(seed);
    hasher.add(value);
    return hasher.value();
}

template <JsonRecord R> void hashRecord(Hasher& hasher, const R& record)
{
    std::apply([&](const auto&... fields) { (hasher.add(record.*fields.member), ...); }, R::jsonFields());
}

} // namespace record

// Every record is usable as a key of QHash and QSet.
template <JsonRecord R> std::size_t qHash(const R& value, std::size_t seed = 0)
{
    return record::hash(value, seed);
}

} // namespace plumora

// The coding of a record is compiled once: declare it in the record's header, after the record
// (in namespace plumora or outside any namespace) ...
#define PLUMORA_JSON_RECORD_EXTERN(Type)                                                                     \
    extern template Type plumora::record::decodeRecord<Type>(const plumora::Json&);                          \
    extern template plumora::Json plumora::record::encodeRecord<Type>(const Type&);                          \
    extern template void plumora::record::hashRecord<Type>(plumora::record::Hasher&, const Type&)
// ... and instantiate it in one source file.
#define PLUMORA_JSON_RECORD_INSTANTIATE(Type)                                                                \
    template Type plumora::record::decodeRecord<Type>(const plumora::Json&);                                 \
    template plumora::Json plumora::record::encodeRecord<Type>(const Type&);                                 \
    template void plumora::record::hashRecord<Type>(plumora::record::Hasher&, const Type&)

template <plumora::JsonRecord R> struct std::hash<R>
{
    std::size_t operator()(const R& value) const { return plumora::record::hash(value); }
};

namespace nlohmann {

template <plumora::JsonRecord R> struct adl_serializer<R, void>
{
    static void to_json(json& json, const R& value) { json = plumora::record::encodeRecord(value); }
    static void from_json(const json& json, R& value) { value = plumora::record::decodeRecord<R>(json); }
};

} // namespace nlohmann
