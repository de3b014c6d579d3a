#pragma once

#include "PlumoraSkeletalRuntime/Color.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

// Strict readers for skeleton JSON: a value of the wrong type, a number that is not finite or
// does not fit, or a list longer than any real skeleton needs throws SkeletalDataError. Absent
// keys give the default.
namespace plumora::skeletal::json {

// Upper bound for any list or count in a skeleton file, so hostile input cannot make the loader
// allocate without limit.
inline constexpr std::size_t kMaxCount = 1u << 20;

[[noreturn]] void fail(std::string message);

float readFloat(const nlohmann::json& object, std::string_view key, float defaultValue);
int readInt(const nlohmann::json& object, std::string_view key, int defaultValue);
// An integer in [0, limit).
int readIndex(const nlohmann::json& object, std::string_view key, int limit);
bool readBool(const nlohmann::json& object, std::string_view key, bool defaultValue);
std::string readString(const nlohmann::json& object, std::string_view key, std::string_view defaultValue);
// Present and a non-empty string.
std::string requireString(const nlohmann::json& object, std::string_view key);
// "RRGGBBAA" (or "RRGGBB" when alpha is not part of the key).
Color readColor(const nlohmann::json& object, std::string_view key, Color defaultValue);
Color parseColor(std::string_view hex, bool hasAlpha);

// A finite number that fits a float.
float toFloatChecked(const nlohmann::json& value, std::string_view what);
int toIntChecked(const nlohmann::json& value, std::string_view what);

// Skeletons hold hundreds of thousands of numbers; the common, valid ones are taken inline.
inline float toFloat(const nlohmann::json& value, std::string_view what)
{
    if (const auto* number = value.get_ptr<const double*>()) {
        if (std::fabs(*number) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(*number);
        }
    }
    return toFloatChecked(value, what);
}

inline int toInt(const nlohmann::json& value, std::string_view what)
{
    if (const auto* number = value.get_ptr<const std::uint64_t*>()) {
        if (*number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(*number);
        }
    }
    return toIntChecked(value, what);
}

// The loader stores long lists of plain numbers under these keys packed (a binary value of
// doubles, subtype kPackedNumbers) instead of one JSON value per number: building and freeing
// those values cost more than parsing the text. Only lists whose every element is a float or an
// integer of at most 2^24 in magnitude are packed, so reading them as floats or ints gives
// exactly what the plain list would.
inline constexpr std::uint64_t kPackedNumbers = 0x4e55;
inline constexpr double kMaxPackedInteger = 16777216.0;
bool isNumberListKey(std::string_view key);

// A list of numbers, packed or plain.
class NumberList {
public:
    NumberList() = default;
    explicit NumberList(const nlohmann::json& value);
    std::size_t size() const { return m_size; }
    float toFloat(std::size_t index, std::string_view what) const
    {
        if (m_packed) {
            const double number = packedAt(index);
            if (std::fabs(number) <= std::numeric_limits<float>::max()) {
                return static_cast<float>(number);
            }
            return toFloatChecked(nlohmann::json(number), what);
        }
        return json::toFloat((*m_list)[index], what);
    }
    int toInt(std::size_t index, std::string_view what) const
    {
        if (m_packed) {
            const double number = packedAt(index);
            if (number == std::floor(number) && std::fabs(number) <= kMaxPackedInteger) {
                return static_cast<int>(number);
            }
            return toIntChecked(nlohmann::json(number), what);
        }
        return json::toInt((*m_list)[index], what);
    }

private:
    double packedAt(std::size_t index) const
    {
        double number = 0.0;
        std::memcpy(&number, m_packed + index * sizeof(double), sizeof(double));
        return number;
    }

    const nlohmann::json* m_list = nullptr;
    const std::uint8_t* m_packed = nullptr;
    std::size_t m_size = 0;
};

// The member as a list of numbers when present (absent: false); throws like findArray.
bool findNumberList(const nlohmann::json& object, std::string_view key, NumberList& list);

// The member when present (null when absent); throws when it has the wrong type or too many
// elements.
const nlohmann::json* findArray(const nlohmann::json& object, std::string_view key);
const nlohmann::json* findObject(const nlohmann::json& object, std::string_view key);
void requireObject(const nlohmann::json& value, std::string_view what);

} // namespace plumora::skeletal::json
