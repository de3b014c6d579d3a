#pragma once

#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"

#include <QMap>

#include <vector>

namespace plumora {

// A launcher over a list of installed applications that records what it was asked to start.
class SimApplicationLauncher final : public ApplicationLauncher
{
public:
    struct Launch
    {
        QString desktopFileId;
        // Empty when the application was opened without an address.
        QUrl address;

        bool operator==(const Launch&) const = default;
    };

    void install(LaunchableApplication application) { m_installed.push_back(std::move(application)); }
    void setDefaultHandler(const QString& scheme, const QString& desktopFileId)
    {
        m_handlers.insert(scheme, desktopFileId);
    }
    void setDefaultApplicationForType(const QString& mimeType, const QString& desktopFileId)
    {
        m_typeHandlers.insert(mimeType, desktopFileId);
    }
    // Every later start fails with this text; none lets them succeed again.
    void setLaunchFailure(std::optional<QString> failure) { m_failure = std::move(failure); }
    const std::vector<Launch>& launches() const { return m_launches; }

    std::optional<LaunchableApplication> application(const QString& desktopFileId) const override;
    std::optional<LaunchableApplication> applicationNamed(const QString& name) const override;
    QCoro::Task<std::optional<QString>> open(LaunchableApplication application) override;
    QCoro::Task<std::optional<QString>> openAddress(QUrl address, LaunchableApplication application) override;
    QCoro::Task<std::optional<LaunchableApplication>> defaultHandler(QString scheme) override;
    QCoro::Task<std::optional<LaunchableApplication>> defaultApplicationForType(QString mimeType) override;

private:
    std::vector<LaunchableApplication> m_installed;
    QMap<QString, QString> m_handlers;
    QMap<QString, QString> m_typeHandlers;
    std::optional<QString> m_failure;
    std::vector<Launch> m_launches;
};

} // namespace plumora
