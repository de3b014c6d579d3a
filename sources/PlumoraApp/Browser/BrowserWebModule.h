#pragma once

#include <QString>

#include <memory>

class QPluginLoader;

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
    static QString defaultPath();
    // What WebEngine needs of the program before the application object exists, done without
    // loading it: Qt Quick's graphics contexts are shared, so that web views can draw in
    // windows made after the module loads.
    static void prepareBeforeApplication();

    explicit BrowserWebModule(QString path);
    ~BrowserWebModule();

    BrowserWebModule(const BrowserWebModule&) = delete;
    BrowserWebModule& operator=(const BrowserWebModule&) = delete;

    const QString& path() const { return m_path; }
    // WebEngine, the module loaded on the first call; none when it cannot be loaded, and then
    // loadError() says why. A failed load is not tried again.
    BrowserWebEngine* engine();
    const QString& loadError() const { return m_error; }

private:
    QString m_path;
    std::unique_ptr<QPluginLoader> m_loader;
    BrowserWebEngine* m_engine = nullptr;
    bool m_tried = false;
    QString m_error;
};

} // namespace plumora
