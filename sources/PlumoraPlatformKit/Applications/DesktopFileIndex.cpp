#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <optional>

namespace plumora {

namespace {

// Large files are not desktop entries; they are skipped rather than read into memory.
constexpr qint64 maximumEntrySize = 1 << 20;

struct ParsedEntry
{
    bool usable = false;
    QString startupWmClass;
    QString name;
    QString exec;
    bool dbusActivatable = false;
};

// The keys of the [Desktop Entry] group that decide whether and how a file names a window.
ParsedEntry parseDesktopEntry(const QString& path)
{
    QFile file(path);
    if (file.size() > maximumEntrySize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    ParsedEntry entry;
    entry.usable = true;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const auto equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("DBusActivatable"))
            entry.dbusActivatable = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            entry.usable = false; // the user's way of deleting a system-wide entry
        else if (key == QLatin1String("Type") && value != QLatin1String("Application"))
            entry.usable = false;
    }
    entry.usable = entry.usable && sawMainGroup;
    return entry;
}

bool equalsIgnoringCase(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

DesktopFileIndex::DesktopFileIndex(QStringList applicationFolders) : m_folders(std::move(applicationFolders))
{
}

QStringList DesktopFileIndex::standardApplicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

void DesktopFileIndex::reload()
{
    m_entries.clear();
    m_loaded = false;
}

void DesktopFileIndex::ensureLoaded() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    QSet<QString> seen; // an id in an earlier folder hides the same id further on, even when hidden
    for (const QString& folder : m_folders) {
        const QDir root(folder);
        std::vector<std::pair<QString, QString>> files; // id, path
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = root.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(u'/', u'-');
            files.emplace_back(std::move(id), path);
        }
        std::sort(files.begin(), files.end());
        for (const auto& [id, path] : files) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const ParsedEntry parsed = parseDesktopEntry(path);
            if (parsed.usable)
                m_entries.push_back(
                    Entry{id, parsed.startupWmClass, parsed.name, parsed.exec, parsed.dbusActivatable});
        }
    }
    qCDebug(lcPlatform) << "read" << m_entries.size() << "desktop entries from" << m_folders;
}

QString DesktopFileIndex::match(const QString& applicationId, const QString& wmClassInstance,
                                const QString& wmClassName) const
{
    ensureLoaded();
    const auto find = [&](const std::function<bool(const Entry&)>& predicate) -> std::optional<QString> {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), predicate);
        if (found == m_entries.end())
            return std::nullopt;
        return found->id;
    };
    const auto eitherName = [&](const QString& value) {
        return equalsIgnoringCase(value, wmClassName) || equalsIgnoringCase(value, wmClassInstance);
    };
    const auto lastComponent = [](const QString& id) { return id.mid(id.lastIndexOf(u'.') + 1); };

    const std::function<bool(const Entry&)> rules[] = {
        [&](const Entry& e) { return !applicationId.isEmpty() && e.id == applicationId; },
        [&](const Entry& e) { return equalsIgnoringCase(e.id, applicationId); },
        [&](const Entry& e) { return !wmClassName.isEmpty() && e.startupWmClass == wmClassName; },
        [&](const Entry& e) { return !wmClassInstance.isEmpty() && e.startupWmClass == wmClassInstance; },
        [&](const Entry& e) { return eitherName(e.startupWmClass); },
        [&](const Entry& e) { return eitherName(e.id); },
        [&](const Entry& e) { return e.id.contains(u'.') && eitherName(lastComponent(e.id)); },
    };
    for (const auto& rule : rules) {
        if (auto id = find(rule))
            return *id;
    }
    return {};
}

QString DesktopFileIndex::displayName(const QString& desktopFileId) const
{
    ensureLoaded();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.id == desktopFileId; });
    return found == m_entries.end() ? QString() : found->name;
}

DesktopFileIndex::Launchable DesktopFileIndex::launchableOf(const Entry& entry)
{
    return Launchable{entry.id, entry.name, entry.exec, entry.dbusActivatable};
}

std::optional<DesktopFileIndex::Launchable> DesktopFileIndex::launchable(const QString& desktopFileId) const
{
    ensureLoaded();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.id == desktopFileId; });
    if (found == m_entries.end())
        return std::nullopt;
    return launchableOf(*found);
}

std::optional<DesktopFileIndex::Launchable> DesktopFileIndex::launchableNamed(const QString& name) const
{
    ensureLoaded();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return equalsIgnoringCase(entry.name, name); });
    if (found == m_entries.end())
        return std::nullopt;
    return launchableOf(*found);
}

} // namespace plumora
