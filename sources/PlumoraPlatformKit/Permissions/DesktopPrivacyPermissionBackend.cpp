#include "PlumoraPlatformKit/Permissions/DesktopPrivacyPermissionBackend.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

const QString a11yService = QStringLiteral("org.a11y.Bus");
const QString a11yPath = QStringLiteral("/org/a11y/bus");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QCoro::Task<QDBusMessage> callAsync(QDBusConnection bus, QDBusMessage message, int timeout)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, timeout));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

} // namespace

DesktopPrivacyPermissionBackend::DesktopPrivacyPermissionBackend(QDBusConnection sessionBus, Options options)
    : m_bus(std::move(sessionBus)), m_options(std::move(options))
{
}

DesktopPrivacyPermissionBackend::~DesktopPrivacyPermissionBackend() = default;

QStringList DesktopPrivacyPermissionBackend::standardSoundServerSockets()
{
    QStringList sockets;
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (server.startsWith(QStringLiteral("unix:")))
        sockets << server.mid(5);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        sockets << runtime + QStringLiteral("/pulse/native") << runtime + QStringLiteral("/pipewire-0");
    return sockets;
}

SystemPermissionStatus DesktopPrivacyPermissionBackend::status(PlumoraPrivacyPermission permission) const
{
    switch (permission) {
    case PlumoraPrivacyPermission::accessibility:
        return m_accessibilityEnabled ? SystemPermissionStatus::granted : SystemPermissionStatus::denied;
    case PlumoraPrivacyPermission::microphone:
        for (const QString& socket : m_options.soundServerSockets) {
            if (QFileInfo::exists(socket))
                return SystemPermissionStatus::granted;
        }
        return SystemPermissionStatus::denied;
    case PlumoraPrivacyPermission::speechRecognition:
        return QFileInfo(m_options.speechModelFolder).isDir() &&
                       QFileInfo(m_options.speechModuleFile).isFile()
                   ? SystemPermissionStatus::granted
                   : SystemPermissionStatus::denied;
    case PlumoraPrivacyPermission::screenRecording:
        return m_options.screenRecordingGranted() ? SystemPermissionStatus::granted
                                                  : SystemPermissionStatus::notDetermined;
    }
    return SystemPermissionStatus::denied;
}

QCoro::Task<bool> DesktopPrivacyPermissionBackend::accessibilityEnabled()
{
    if (!m_bus.isConnected())
        co_return false;
    QDBusMessage get =
        QDBusMessage::createMethodCall(a11yService, a11yPath, propertiesInterface, QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    // Asking must not start the accessibility bus: only the user's fix does that.
    get.setAutoStartService(false);
    const QDBusMessage reply = co_await callAsync(m_bus, get, m_options.callTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return false;
    co_return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

QCoro::Task<> DesktopPrivacyPermissionBackend::refresh()
{
    m_accessibilityEnabled = co_await accessibilityEnabled();
}

QCoro::Task<bool> DesktopPrivacyPermissionBackend::prompt(PlumoraPrivacyPermission permission)
{
    if (permission != PlumoraPrivacyPermission::screenRecording || !m_options.askScreenRecordingConsent)
        co_return false;
    co_return co_await m_options.askScreenRecordingConsent();
}

QCoro::Task<bool> DesktopPrivacyPermissionBackend::switchOn(PlumoraPrivacyPermission permission)
{
    if (permission != PlumoraPrivacyPermission::accessibility || !m_bus.isConnected())
        co_return false;
    QDBusMessage set =
        QDBusMessage::createMethodCall(a11yService, a11yPath, propertiesInterface, QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = co_await callAsync(m_bus, set, m_options.callTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcPlatform) << "could not switch accessibility on:" << reply.errorMessage();
        co_return false;
    }
    co_return true;
}

bool DesktopPrivacyPermissionBackend::launch(const SettingsPanel& panel)
{
    const QString program = QStandardPaths::findExecutable(panel.program, m_options.programFolders);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, panel.arguments);
}

} // namespace plumora
