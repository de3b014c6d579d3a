#include "TestSupport/SavedEnvironment.h"

#include <QtGlobal>

namespace plumora::testing {

SavedEnvironment::SavedEnvironment(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        save(name);
}

SavedEnvironment::~SavedEnvironment()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void SavedEnvironment::save(const char* name)
{
    if (!m_saved.contains(name))
        m_saved.emplace(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
}

} // namespace plumora::testing
