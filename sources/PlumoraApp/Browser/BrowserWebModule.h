#pragma once

#include "PlumoraApp/Browser/BrowserSandboxFacts.h"
#include "PlumoraAppSupport/OnDemandModule.h"

#include <optional>

namespace plumora {

class BrowserWebEngine;

// The module that holds everything of the workspace that links Qt WebEngine (the profile, the
// pages' web views), loaded on first use and kept for the rest of the run: WebEngine and its
// libraries cost every launch a large part of the dynamic loader's work, and only the
// workspace window uses them.
class BrowserWebModule
{
public:
    // The module's file below the folder of the program's executable.
    static constexpr auto relativePath = "../lib/fablewisp/browser-web.so";

    // Where the running program keeps the module: beside its executable's folder, in the build
    // tree as in an installed tree.
    static QString defaultPath() { return OnDemandModule::besideProgram(relativePath); }
    // What WebEngine needs of the program before the application object exists, done without
    // loading it: Qt Quick's graphics contexts are shared, so that web views can draw in
    // windows made after the module loads.
    static void prepareBeforeApplication();

    // `sandbox`: this process's facts; a browser that could not start is never loaded.
    BrowserWebModule(QString path, const BrowserSandboxFacts& sandbox);

    const QString& path() const { return m_module.path(); }
    // WebEngine, the module loaded on the first call; none when it cannot be loaded or its
    // browser could not start here, and then loadError() says why. A failed load is not tried
    // again.
    BrowserWebEngine* engine();
    const QString& loadError() const { return m_startRefusal ? *m_startRefusal : m_module.error(); }

private:
    OnDemandModule m_module;
    std::optional<QString> m_startRefusal;
};

} // namespace plumora
