#include "PlumoraSkeletalRuntime/JsonRead.h"

#include "PlumoraSkeletalRuntime/SkeletalDataError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace plumora::skeletal::json {

void fail(std::string message) { throw SkeletalDataError(std::move(message)); }

namespace {

const nlohmann::json* member(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object()) {
        fail("expected an object around \"" + std::string(key) + "\"");
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

float toFloatChecked(const nlohmann::json& value, std::string_view what)
{
    if (!value.is_number()) {
        fail("\"" + std::string(what) + "\" is not a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        fail("\"" + std::string(what) + "\" is not a finite number");
    }
    return static_cast<float>(number);
}

int toIntChecked(const nlohmann::json& value, std::string_view what)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            fail("\"" + std::string(what) + "\" is out of range");
        }
        return static_cast<int>(number);
    }
    if (value.is_number_unsigned()) {
        fail("\"" + std::string(what) + "\" is out of range");
    }
    const float number = toFloat(value, what);
    if (number != std::floor(number) || number < -2147483648.0f || number >= 2147483648.0f) {
        fail("\"" + std::string(what) + "\" is not an integer");
    }
    return static_cast<int>(number);
}

float readFloat(const nlohmann::json& object, std::string_view key, float defaultValue)
{
    const auto* value = member(object, key);
    return value ? toFloat(*value, key) : defaultValue;
}

int readInt(const nlohmann::json& object, std::string_view key, int defaultValue)
{
    const auto* value = member(object, key);
    return value ? toInt(*value, key) : defaultValue;
}

int readIndex(const nlohmann::json& object, std::string_view key, int limit)
{
    const auto* value = member(object, key);
    if (!value) {
        fail("\"" + std::string(key) + "\" is missing");
    }
    const int index = toInt(*value, key);
    if (index < 0 || index >= limit) {
        fail("\"" + std::string(key) + "\" is out of range");
    }
    return index;
}

bool readBool(const nlohmann::json& object, std::string_view key, bool defaultValue)
{
    const auto* value = member(object, key);
    if (!value) {
        return defaultValue;
    }
    if (!value->is_boolean()) {
        fail("\"" + std::string(key) + "\" is not a boolean");
    }
    return value->get<bool>();
}

std::string readString(const nlohmann::json& object, std::string_view key, std::string_view defaultValue)
{
    const auto* value = member(object, key);
    if (!value || value->is_null()) {
        return std::string(defaultValue);
    }
    if (!value->is_string()) {
        fail("\"" + std::string(key) + "\" is not a string");
    }
    return value->get<std::string>();
}

std::string requireString(const nlohmann::json& object, std::string_view key)
{
    std::string text = readString(object, key, {});
    if (text.empty()) {
        fail("\"" + std::string(key) + "\" is missing");
    }
    return text;
}

Color parseColor(std::string_view hex, bool hasAlpha)
{
    if (hex.size() != 6 && hex.size() != 8) {
        fail("colour \"" + std::string(hex) + "\" is not RRGGBB or RRGGBBAA");
    }
    const auto channel = [&](std::size_t index) {
        int value = 0;
        for (std::size_t i = index * 2; i < index * 2 + 2; ++i) {
            const char ch = hex[i];
            int digit = 0;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                digit = ch - 'A' + 10;
            } else {
                fail("colour \"" + std::string(hex) + "\" is not hexadecimal");
            }
            value = value * 16 + digit;
        }
        return static_cast<float>(value) / 255.0f;
    };
    Color color{channel(0), channel(1), channel(2), 1.0f};
    if (hasAlpha && hex.size() == 8) {
        color.a = channel(3);
    }
    return color;
}

Color readColor(const nlohmann::json& object, std::string_view key, Color defaultValue)
{
    const auto* value = member(object, key);
    if (!value) {
        return defaultValue;
    }
    if (!value->is_string()) {
        fail("\"" + std::string(key) + "\" is not a colour string");
    }
    return parseColor(value->get_ref<const std::string&>(), true);
}

const nlohmann::json* findArray(const nlohmann::json& object, std::string_view key)
{
    const auto* value = member(object, key);
    if (!value) {
        return nullptr;
    }
    if (!value->is_array()) {
        fail("\"" + std::string(key) + "\" is not a list");
    }
    if (value->size() > kMaxCount) {
        fail("\"" + std::string(key) + "\" has too many elements");
    }
    return value;
}

bool isNumberListKey(std::string_view key)
{
    return key == "vertices" || key == "uvs" || key == "triangles" || key == "edges";
}

NumberList::NumberList(const nlohmann::json& value)
{
    if (value.is_binary() && value.get_binary().has_subtype() && value.get_binary().subtype() == kPackedNumbers) {
        const auto& bytes = value.get_binary();
        m_packed = bytes.data();
        m_size = bytes.size() / sizeof(double);
    } else {
        m_list = &value;
        m_size = value.size();
    }
}

bool findNumberList(const nlohmann::json& object, std::string_view key, NumberList& list)
{
    const auto* value = member(object, key);
    if (!value) {
        return false;
    }
    if (value->is_binary()) {
        list = NumberList(*value);
        if (list.size() > kMaxCount) {
            fail("\"" + std::string(key) + "\" has too many elements");
        }
        return true;
    }
    list = NumberList(*findArray(object, key));
    return true;
}

const nlohmann::json* findObject(const nlohmann::json& object, std::string_view key)
{
    const auto* value = member(object, key);
    if (!value) {
        return nullptr;
    }
    if (!value->is_object()) {
        fail("\"" + std::string(key) + "\" is not an object");
    }
    if (value->size() > kMaxCount) {
        fail("\"" + std::string(key) + "\" has too many members");
    }
    return value;
}

void requireObject(const nlohmann::json& value, std::string_view what)
{
    if (!value.is_object()) {
        fail(std::string(what) + " is not an object");
    }
}

} // namespace plumora::skeletal::json
