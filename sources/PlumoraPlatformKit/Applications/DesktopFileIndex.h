#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

// The installed applications' .desktop files, used to name the application behind a window.
// Loaded on first use; main thread only.
class DesktopFileIndex
{
public:
    // `applicationFolders` in precedence order: when two folders hold the same desktop-file id,
    // the earlier one wins (as XDG_DATA_HOME comes before XDG_DATA_DIRS).
    explicit DesktopFileIndex(QStringList applicationFolders);

    // The "applications" folders of the XDG data folders.
    static QStringList standardApplicationFolders();

    // The desktop-file id (file name without ".desktop"; files in subfolders join the folder
    // names with '-') for a window with the given application id and WM_CLASS, or an empty
    // string. Tried in order: the application id as a file id; StartupWMClass equal to the
    // class name or the instance name; the file id equal to either name; the last component of a
    // reverse-DNS file id equal to either name. Name comparisons after the first exact try
    // ignore case.
    QString match(const QString& applicationId, const QString& wmClassInstance,
                  const QString& wmClassName) const;

    // The entry's Name, or an empty string.
    QString displayName(const QString& desktopFileId) const;

    // What starting an installed application needs.
    struct Launchable
    {
        QString id;
        QString name;
        // The Exec line as written, field codes and quoting included.
        QString exec;
        // The entry asks to be started by D-Bus activation (DBusActivatable=true).
        bool dbusActivatable = false;
    };
    // The entry with this desktop-file id.
    std::optional<Launchable> launchable(const QString& desktopFileId) const;
    // The first entry whose Name equals `name`, ignoring case.
    std::optional<Launchable> launchableNamed(const QString& name) const;

    // Forgets what was read, so the next match reads the folders again.
    void reload();

private:
    struct Entry
    {
        QString id;
        QString startupWmClass;
        QString name;
        QString exec;
        bool dbusActivatable = false;
    };

    static Launchable launchableOf(const Entry& entry);
    void ensureLoaded() const;

    QStringList m_folders;
    mutable std::vector<Entry> m_entries;
    mutable bool m_loaded = false;
};

} // namespace plumora
