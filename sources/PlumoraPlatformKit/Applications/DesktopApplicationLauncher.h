#pragma once

#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"

namespace plumora {

// Starts installed desktop entries: by D-Bus activation when the entry asks for it, otherwise
// from its Exec line as a process of its own, watched for a moment (an entry whose program
// ends at once with a failure did not open). The default handler of a scheme is
// what "xdg-mime" answers.
class DesktopApplicationLauncher final : public ApplicationLauncher
{
public:
    explicit DesktopApplicationLauncher(
        QStringList applicationFolders = DesktopFileIndex::standardApplicationFolders());

    std::optional<LaunchableApplication> application(const QString& desktopFileId) const override;
    std::optional<LaunchableApplication> applicationNamed(const QString& name) const override;
    QCoro::Task<std::optional<QString>> open(LaunchableApplication application) override;
    QCoro::Task<std::optional<QString>> openAddress(QUrl address, LaunchableApplication application) override;
    QCoro::Task<std::optional<LaunchableApplication>> defaultHandler(QString scheme) override;
    QCoro::Task<std::optional<LaunchableApplication>> defaultApplicationForType(QString mimeType) override;

private:
    QCoro::Task<std::optional<QString>> start(LaunchableApplication application, std::optional<QUrl> address);

    DesktopFileIndex m_index;
};

} // namespace plumora
