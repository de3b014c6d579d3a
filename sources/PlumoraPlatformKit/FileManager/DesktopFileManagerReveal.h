#pragma once

#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"

#include <QDBusConnection>
#include <QUrl>

#include <functional>

namespace plumora {

// The freedesktop file manager interface (org.freedesktop.FileManager1.ShowItems) on the session
// bus; a bus without it, or a call that fails, opens the folder with the desktop's default
// handler instead.
class DesktopFileManagerReveal final : public FileManagerReveal
{
    Q_OBJECT
public:
    using OpenUrl = std::function<bool(const QUrl&)>;
    // `openUrl` defaults to QDesktopServices::openUrl.
    explicit DesktopFileManagerReveal(QDBusConnection bus, OpenUrl openUrl = {}, QObject* parent = nullptr);

    void revealItems(const QStringList& paths) override;

    // The folder the fallback opens for `path`: the path itself when it is a folder, else its
    // parent.
    static QUrl fallbackFolder(const QString& path);

private:
    QDBusConnection m_bus;
    OpenUrl m_openUrl;
};

} // namespace plumora
