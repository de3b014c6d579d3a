#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// Where the program keeps things. One object decides every folder; production reads the XDG
// locations, tests point everything at a temporary folder.
class AppPaths
{
public:
    struct Folders
    {
        QString applicationSupport;
        QString caches;
        QString config;
        // Absent: the program's own resource bundle, located when first asked for.
        std::optional<QString> resources;
        QString pictures;
    };

    explicit AppPaths(Folders folders) : m_folders(std::move(folders)) {}

    // $XDG_DATA_HOME/Fablewisp, $XDG_CACHE_HOME/Fablewisp, $XDG_CONFIG_HOME/Fablewisp, the
    // XDG pictures folder, and the program's resource bundle.
    static AppPaths fromEnvironment();
    // Everything below `root`; resources still come from the program's resource bundle.
    static AppPaths underRoot(const QString& root);

    const QString& applicationSupport() const { return m_folders.applicationSupport; }
    const QString& caches() const { return m_folders.caches; }
    const QString& config() const { return m_folders.config; }
    // The folder of the program's resource bundle (PlumoraAppResourceBundle) unless another was
    // given; the first call may stop the process when the bundle is nowhere to be found.
    const QString& resources() const;
    // Where to look, in order, for something the resources may lack: the given resources folder
    // alone; else the bundle's folder, then the bundle candidates after it (an installed
    // program falls back on the build tree's resources).
    QStringList resourceFallbacks() const;
    const QString& pictures() const { return m_folders.pictures; }

    QString userDefaultsFile() const { return m_folders.config + QStringLiteral("/defaults.json"); }

private:
    Folders m_folders;
};

} // namespace plumora
