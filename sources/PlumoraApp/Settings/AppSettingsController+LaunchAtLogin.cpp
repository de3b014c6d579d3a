#include "PlumoraApp/Settings/AppSettingsController.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/Worker.h"

namespace plumora {

void AppSettingsController::applyLaunchAtLoginStatus(LaunchAtLoginStatus status)
{
    m_parts.settings.setLaunchAtLoginEnabled(status == LaunchAtLoginStatus::enabled ||
                                             status == LaunchAtLoginStatus::requiresApproval);
    m_parts.settings.setLaunchAtLoginNeedsApproval(status == LaunchAtLoginStatus::requiresApproval);
}

void AppSettingsController::refreshLaunchAtLoginState()
{
    std::shared_ptr<LaunchAtLoginRegistry> registry = m_parts.launchAtLogin;
    if (!registry)
        return;
    // The worker keeps its own reference: it may still be reading when the part goes, and the
    // task, which ends with the part, then applies nothing.
    m_launchAtLoginRefresh.start([this, registry](TaskContext context) -> QCoro::Task<> {
        auto read = [registry] { return registry->status(); };
        const LaunchAtLoginStatus status = co_await runOnWorker(std::move(read));
        context.checkCancellation();
        applyLaunchAtLoginStatus(status);
        Q_EMIT launchAtLoginStateRefreshed();
    });
}

void AppSettingsController::registerLaunchAtLoginIfFirstRun()
{
    const QString key = QString::fromUtf8(launchAtLoginConfiguredKey);
    // Any stored value marks the first run as done: a false or a foreign value must not
    // register the login item again at every start, after the person turned it off.
    if (!m_parts.launchAtLogin || m_parts.defaults.contains(key))
        return;
    const LaunchAtLoginStatus status = m_parts.launchAtLogin->status();
    // A run that is not installed leaves the first run to the installed program.
    if (status == LaunchAtLoginStatus::notFound)
        return;
    m_parts.defaults.setBoolean(key, true);
    try {
        if (status == LaunchAtLoginStatus::notRegistered)
            m_parts.launchAtLogin->registerLoginItem();
    } catch (const IoError&) {
        // The first-run registration is a convenience: the settings toggle reports failures.
    }
    refreshLaunchAtLoginState();
}

void AppSettingsController::setLaunchAtLogin(bool enabled)
{
    if (!gateAllows(QStringLiteral("Create an account to manage Fablewisp settings.")))
        return;
    if (!m_parts.launchAtLogin)
        return;
    if (enabled != m_parts.settings.launchAtLoginEnabled()) {
        try {
            if (enabled)
                m_parts.launchAtLogin->registerLoginItem();
            else
                m_parts.launchAtLogin->unregisterLoginItem();
        } catch (const IoError& error) {
            refreshLaunchAtLoginState();
            m_parts.status.setStatusMessage(QStringLiteral("Launch at login failed: ") +
                                            QString::fromUtf8(error.what()));
            return;
        }
    }
    // The flags read below are those of the last finished refresh; the one started here lands
    // after this call has returned.
    refreshLaunchAtLoginState();
    if (!enabled) {
        m_parts.status.setStatusMessage(QStringLiteral("Launch at login turned off"));
        return;
    }
    m_parts.status.setStatusMessage(
        m_parts.settings.launchAtLoginNeedsApproval()
            ? QStringLiteral("Launch at login pending approval in your session settings")
            : QStringLiteral("Fablewisp will launch when you sign in"));
    // The flag is the last finished refresh's: a first registration counts once it has landed,
    // through the mission's derived progress.
    if (m_parts.settings.launchAtLoginEnabled() && m_ports.missions)
        m_ports.missions->recordLaunchAtLoginEnabled();
}

} // namespace plumora
