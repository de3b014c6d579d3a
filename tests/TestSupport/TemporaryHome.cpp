#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {

TemporaryHome::TemporaryHome()
{
    const QString home = m_dir.path();
    set("HOME", home);
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    for (const char* folder : {"/.local/share", "/.config", "/.cache", "/Pictures"})
        QDir().mkpath(home + QLatin1String(folder));
    // The pictures folder comes from user-dirs.dirs, as on a real desktop.
    QFile userDirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
}

void TemporaryHome::set(const char* name, const QString& value)
{
    m_saved.save(name);
    qputenv(name, value.toLocal8Bit());
}

} // namespace plumora::testing
