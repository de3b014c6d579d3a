#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <initializer_list>
#include <utility>

namespace plumora::testing {

// An environment holding exactly the given variables.
inline QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

} // namespace plumora::testing
