#include "PlumoraPlatformKit/Applications/SimApplicationLauncher.h"

#include <algorithm>

namespace plumora {

std::optional<LaunchableApplication> SimApplicationLauncher::application(const QString& desktopFileId) const
{
    const auto found =
        std::find_if(m_installed.begin(), m_installed.end(),
                     [&](const LaunchableApplication& app) { return app.desktopFileId == desktopFileId; });
    return found == m_installed.end() ? std::nullopt : std::optional(*found);
}

std::optional<LaunchableApplication> SimApplicationLauncher::applicationNamed(const QString& name) const
{
    const auto found =
        std::find_if(m_installed.begin(), m_installed.end(), [&](const LaunchableApplication& app) {
            return !name.isEmpty() && app.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    return found == m_installed.end() ? std::nullopt : std::optional(*found);
}

QCoro::Task<std::optional<QString>> SimApplicationLauncher::open(LaunchableApplication application)
{
    // A copy: handing the member itself to co_return moves its text out.
    if (m_failure)
        co_return std::optional<QString>(m_failure);
    m_launches.push_back(Launch{application.desktopFileId, {}});
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SimApplicationLauncher::openAddress(QUrl address,
                                                                        LaunchableApplication application)
{
    // A copy: handing the member itself to co_return moves its text out.
    if (m_failure)
        co_return std::optional<QString>(m_failure);
    m_launches.push_back(Launch{application.desktopFileId, address});
    co_return std::nullopt;
}

QCoro::Task<std::optional<LaunchableApplication>> SimApplicationLauncher::defaultHandler(QString scheme)
{
    const auto handler = m_handlers.constFind(scheme);
    if (handler == m_handlers.constEnd())
        co_return std::nullopt;
    co_return application(*handler);
}

QCoro::Task<std::optional<LaunchableApplication>>
SimApplicationLauncher::defaultApplicationForType(QString mimeType)
{
    const auto handler = m_typeHandlers.constFind(mimeType);
    if (handler == m_typeHandlers.constEnd())
        co_return std::nullopt;
    co_return application(*handler);
}

} // namespace plumora
