#pragma once

#include <QString>
#include <QStringList>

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
        QString resources;
        QString pictures;
    };

    explicit AppPaths(Folders folders) : m_folders(std::move(folders)) {}

    // $XDG_DATA_HOME/Fablewisp, $XDG_CACHE_HOME/Fablewisp, $XDG_CONFIG_HOME/Fablewisp, the
    // XDG pictures folder, and the bundled resources (see bundledResourcesFolder).
    static AppPaths fromEnvironment();
    // Everything below `root`; resources still come from the build or installation.
    static AppPaths underRoot(const QString& root);

    // The resources folder shipped with the program: $PLUMORA_RESOURCES_DIR when set, else
    // <prefix>/share/fablewisp/resources for an installed executable, else the build tree's
    // resources folder beside bin/.
    static QString bundledResourcesFolder();
    // The folders bundledResourcesFolder() chooses from, in order of preference.
    static QStringList bundledResourceCandidates();

    const QString& applicationSupport() const { return m_folders.applicationSupport; }
    const QString& caches() const { return m_folders.caches; }
    const QString& config() const { return m_folders.config; }
    const QString& resources() const { return m_folders.resources; }
    const QString& pictures() const { return m_folders.pictures; }

    QString userDefaultsFile() const { return m_folders.config + QStringLiteral("/defaults.json"); }

private:
    Folders m_folders;
};

} // namespace plumora
