#pragma once

#include "PlumoraPlatformKit/Share/ShareServices.h"

#include <QStringList>

#include <functional>

namespace plumora {

// E-mail through xdg-email (when a mail program handles mailto: links), opening through the
// desktop's handler of the file's kind (xdg-open or the portal). Linux has no message composer or
// nearby-device service a program can hand files to, so those are never available.
class DesktopShareServices final : public ShareServices
{
    Q_OBJECT

public:
    struct Options
    {
        // Where xdg-email is looked up; empty means $PATH.
        QStringList programFolders;
        // The folders whose mimeinfo.cache says which program opens mailto: links; empty means
        // the XDG data folders' applications folders.
        QStringList applicationFolders;
        // Starts a program with arguments, never through a shell; QProcess::startDetached by default.
        std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
        // Opens a file in its default program; QDesktopServices::openUrl by default.
        std::function<bool(const QUrl& file)> openUrl;
    };

    explicit DesktopShareServices(Options options, QObject* parent = nullptr);

    bool canPerform(ShareService service, const QList<QUrl>& items) const override;
    bool perform(ShareService service, const QList<QUrl>& items) override;
    bool openWithDefaultApplication(const QUrl& item) override;

    // Whether a mimeinfo.cache of these folders names a handler of mailto: links.
    static bool hasMailtoHandler(const QStringList& applicationFolders);

private:
    QString mailProgram() const;

    Options m_options;
};

} // namespace plumora
