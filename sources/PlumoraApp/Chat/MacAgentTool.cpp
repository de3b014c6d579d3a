#include "PlumoraApp/Chat/MacAgentTool.h"

#include "PlumoraAppSupport/Json.h"

#include <algorithm>
#include <cmath>

namespace plumora {

MacAgentToolRegistry::~MacAgentToolRegistry() = default;
MacAgentToolCatalog::~MacAgentToolCatalog() = default;

namespace {

Json textMap(const std::map<QString, QString>& values)
{
    Json json = Json::object();
    for (const auto& [key, value] : values)
        json[key.toStdString()] = value;
    return json;
}

bool hasType(const Json& value, const QString& type)
{
    if (type == QLatin1String("string"))
        return value.is_string();
    if (type == QLatin1String("integer"))
        return value.is_number_integer() ||
               (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
    if (type == QLatin1String("number"))
        return value.is_number();
    if (type == QLatin1String("boolean"))
        return value.is_boolean();
    if (type == QLatin1String("array"))
        return value.is_array();
    if (type == QLatin1String("object"))
        return value.is_object();
    // A type this client does not know is the schema's concern, not the caller's.
    return true;
}

QString valueText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

} // namespace

OrderedJson MacAgentToolSchema::encoded() const
{
    OrderedJson properties = OrderedJson::object();
    for (const auto& [propertyName, property] : parameters.properties) {
        OrderedJson entry = OrderedJson::object();
        entry["type"] = property.type.toStdString();
        entry["description"] = property.description.toStdString();
        if (property.allowedValues) {
            OrderedJson values = OrderedJson::array();
            for (const QString& value : *property.allowedValues)
                values.push_back(value.toStdString());
            entry["enum"] = std::move(values);
        }
        properties[propertyName.toStdString()] = std::move(entry);
    }
    OrderedJson required = OrderedJson::array();
    for (const QString& requiredName : parameters.required)
        required.push_back(requiredName.toStdString());
    OrderedJson params = OrderedJson::object();
    params["type"] = parameters.type.toStdString();
    params["properties"] = std::move(properties);
    params["required"] = std::move(required);
    OrderedJson json = OrderedJson::object();
    json["name"] = name.toStdString();
    json["description"] = description.toStdString();
    json["parameters"] = std::move(params);
    return json;
}

std::optional<QString> MacAgentToolSchema::validationFailure(const Json& arguments) const
{
    if (!arguments.is_object())
        return QStringLiteral("the arguments are not an object");
    for (const QString& requiredName : parameters.required) {
        if (!arguments.contains(requiredName.toStdString()))
            return QStringLiteral("missing \"%1\"").arg(requiredName);
    }
    for (const auto& [propertyName, property] : parameters.properties) {
        const auto found = arguments.find(propertyName.toStdString());
        if (found == arguments.end())
            continue;
        if (!hasType(*found, property.type))
            return QStringLiteral("\"%1\" is not of type %2").arg(propertyName, property.type);
        if (property.allowedValues &&
            std::find(property.allowedValues->begin(), property.allowedValues->end(), valueText(*found)) ==
                property.allowedValues->end())
            return QStringLiteral("\"%1\" is not one of the allowed values").arg(propertyName);
    }
    return std::nullopt;
}

Json MacAgentToolResult::encoded() const
{
    Json json = Json::object();
    json["ok"] = ok;
    json["status"] = status;
    json["spokenSummary"] = spokenSummary;
    json["data"] = textMap(data);
    json["recovery"] = textMap(recovery);
    return json;
}

} // namespace plumora
