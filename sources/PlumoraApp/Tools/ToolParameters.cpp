#include "PlumoraApp/Tools/ToolParameters.h"

namespace plumora {

std::optional<QString> textParameter(const Json& parameters, const char* key)
{
    if (!parameters.is_object())
        return std::nullopt;
    const auto found = parameters.find(key);
    if (found == parameters.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<bool> booleanParameter(const Json& parameters, const char* key)
{
    if (!parameters.is_object())
        return std::nullopt;
    const auto found = parameters.find(key);
    if (found == parameters.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

} // namespace plumora
