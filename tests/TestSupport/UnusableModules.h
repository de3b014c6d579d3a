#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace plumora::testing {

// An on-demand module a loader cannot use: its file is missing, is no shared library, or is a
// sound Qt plugin of another kind.
struct UnusableModule
{
    const char* name;
    // Makes the module's file in `folder` (or none) and answers the path to hand the loader.
    std::function<QString(const QString& folder)> place;
    // What the loader's reason says.
    const char* says;
};

// The three for a module whose file is called `fileName`.
std::vector<UnusableModule> unusableModules(const QString& fileName);

} // namespace plumora::testing
