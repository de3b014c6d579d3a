#pragma once

#include <QByteArray>

#include <initializer_list>
#include <map>
#include <optional>

namespace plumora::testing {

// Environment variables put back as they were (set to their value, or unset) when the object
// goes, whatever the test changed meanwhile.
class SavedEnvironment
{
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names = {});
    ~SavedEnvironment();
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    // Keeps the variable's value of now, unless it is kept already.
    void save(const char* name);

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace plumora::testing
