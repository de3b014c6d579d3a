#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// How the running program was installed, which decides whether the updater may replace it.
enum class UpdateInstallKind {
    userInstall,      // our own layout in a folder the user can write: updates are installed
    packageManaged,   // under /usr, or not writable: updates are only announced
    developmentBuild, // run from a build tree or a loose copy: updates are only announced
};

// The user install's layout, below its root (normally ~/.local/share/Fablewisp/app):
//
//   versions/<build>/            one complete version each; bin/fablewisp is its program
//   current -> versions/<build>  the version that starts; replaced only by an atomic rename
//   staging/                     downloads and half-unpacked versions; emptied at every start
//
// The launcher is root/current/bin/fablewisp (the desktop entry points at it). A version folder
// appears under versions/ only by a rename once it is complete and flushed, and `current` is
// switched by renaming a new link over it, so whenever the program is stopped, `current` names
// a complete version.
class UpdateInstallation
{
public:
    // Finds the install the program at `executablePath` belongs to.
    static UpdateInstallation detect(const QString& executablePath);
    static UpdateInstallation userInstall(QString root)
    {
        return {UpdateInstallKind::userInstall, std::move(root)};
    }
    static UpdateInstallation announceOnly(UpdateInstallKind kind) { return {kind, {}}; }

    UpdateInstallKind kind() const { return m_kind; }
    bool canInstall() const { return m_kind == UpdateInstallKind::userInstall; }
    const QString& root() const { return m_root; }

    QString versionsFolder() const;
    QString stagingFolder() const;
    QString currentLink() const;
    QString versionFolder(std::int64_t build) const;
    // The program a relaunch starts: the launcher through `current`.
    QString launcherPath() const;
    // The build `current` names; none when it names nothing usable.
    std::optional<std::int64_t> currentBuild() const;

    // Empties staging/ of what an interrupted run left, and makes the folders. Throws IoError.
    void prepare() const;
    // A fresh folder in staging/ for a download or an unpacked version (not created).
    QString stagingPath(const QString& stem) const;
    // Checks that `folder` holds a complete version of `build` (its program and build facts).
    // Throws UpdateFailure.
    static void checkVersionFolder(const QString& folder, std::int64_t build);
    // Moves a checked, unpacked version into versions/<build>, replacing one left there unless
    // it is what `current` names. Throws UpdateFailure.
    void installVersion(const QString& unpackedFolder, std::int64_t build) const;
    // Points `current` at versions/<build> in one rename. Throws UpdateFailure.
    void switchCurrent(std::int64_t build) const;
    // Removes version folders other than the current one and `keepBuild`.
    void pruneVersions(std::optional<std::int64_t> keepBuild) const;

private:
    UpdateInstallation(UpdateInstallKind kind, QString root) : m_kind(kind), m_root(std::move(root)) {}

    UpdateInstallKind m_kind;
    QString m_root;
};

// The file in every version folder that names its build: {"version": "0.2.0", "build": 12}.
inline constexpr const char updateBuildInfoFileName[] = "build-info.json";
// The program inside a version folder.
inline constexpr const char updateProgramPath[] = "bin/fablewisp";

} // namespace plumora
