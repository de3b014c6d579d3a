#pragma once

#include "PlumoraSkeletalRuntime/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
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
float toFloat(const nlohmann::json& value, std::string_view what);
int toInt(const nlohmann::json& value, std::string_view what);

// The member when present (null when absent); throws when it has the wrong type or too many
// elements.
const nlohmann::json* findArray(const nlohmann::json& object, std::string_view key);
const nlohmann::json* findObject(const nlohmann::json& object, std::string_view key);
void requireObject(const nlohmann::json& value, std::string_view what);

} // namespace plumora::skeletal::json
