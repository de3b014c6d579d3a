#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// An installed application that can be started.
struct LaunchableApplication
{
    // The desktop-file id ("org.gnome.Terminal"), which also names its windows to the companion.
    QString desktopFileId;
    // The entry's Name.
    QString name;

    bool operator==(const LaunchableApplication&) const = default;
};

// Finds installed applications and starts them, or hands them an address. Only installed
// entries are ever started: no name or address given here becomes a path or a command. Main
// thread.
class ApplicationLauncher
{
public:
    virtual ~ApplicationLauncher() = default;

    // The installed application with this desktop-file id.
    virtual std::optional<LaunchableApplication> application(const QString& desktopFileId) const = 0;
    // The installed application whose Name is `name`, ignoring case.
    virtual std::optional<LaunchableApplication> applicationNamed(const QString& name) const = 0;
    // Brings a running application to the front, or starts it. None on success, else why not.
    virtual QCoro::Task<std::optional<QString>> open(LaunchableApplication application) = 0;
    // Starts the application with the address. None on success, else why not.
    virtual QCoro::Task<std::optional<QString>> openAddress(QUrl address,
                                                            LaunchableApplication application) = 0;
    // The application the desktop opens addresses of this scheme with ("https", "spotify").
    virtual QCoro::Task<std::optional<LaunchableApplication>> defaultHandler(QString scheme) = 0;
    // The application the desktop opens files of this type with ("audio/mpeg").
    virtual QCoro::Task<std::optional<LaunchableApplication>> defaultApplicationForType(QString mimeType) = 0;
};

} // namespace plumora
