#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace plumora {

namespace {

// Quoted per the desktop entry format: inside double quotes, `"`, backquote, `$` and backslash
// are escaped; a literal `%` is doubled so it is not read as a field code.
QString quotedExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar character : argument) {
        if (character == u'"' || character == u'`' || character == u'$' || character == u'\\')
            quoted += u'\\';
        if (character == u'%')
            quoted += u'%';
        quoted += character;
    }
    // The escape of a backslash inside a quoted argument is itself a string escape in the file.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

} // namespace

LaunchAtLoginRegistry::~LaunchAtLoginRegistry() = default;

AutostartLaunchAtLogin::AutostartLaunchAtLogin(std::optional<QString> program, QString autostartFolder)
    : m_program(std::move(program)), m_autostartFolder(std::move(autostartFolder))
{
}

QString AutostartLaunchAtLogin::entryPath() const
{
    const QString folder = m_autostartFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                     QStringLiteral("/autostart")
                               : m_autostartFolder;
    return folder + u'/' + QLatin1String(entryFileName);
}

QByteArray AutostartLaunchAtLogin::desktopEntry(const QString& program)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Fablewisp\n"
                                  "Comment=Your desktop companion\n"
                                  "Exec=%1\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(quotedExecArgument(program));
    return text.toUtf8();
}

LaunchAtLoginStatus AutostartLaunchAtLogin::status() const
{
    if (!m_program)
        return LaunchAtLoginStatus::notFound;
    QFile entry(entryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return LaunchAtLoginStatus::notRegistered;
    for (const QByteArray& rawLine : entry.readAll().split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return LaunchAtLoginStatus::notRegistered;
    }
    return LaunchAtLoginStatus::enabled;
}

void AutostartLaunchAtLogin::registerLoginItem()
{
    const QString path = entryPath();
    if (!m_program)
        throw IoError(path,
                      QStringLiteral("only an installed Fablewisp can open at login, not a build folder "
                                     "or a loose copy"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(folder, QStringLiteral("could not create the autostart folder"));
    if (std::optional<IoError> failure = writeFileAtomically(path, desktopEntry(*m_program)))
        throw std::move(*failure);
}

void AutostartLaunchAtLogin::unregisterLoginItem()
{
    const QString path = entryPath();
    QFile entry(path);
    if (entry.exists() && !entry.remove())
        throw IoError(path, entry.errorString());
}

} // namespace plumora
