#include "PlumoraPlatformKit/Applications/DesktopApplicationLauncher.h"

#include "PlumoraPlatformKit/Applications/DesktopExecLine.h"
#include "PlumoraPlatformKit/Applications/ProgramRunner.h"
#include "PlumoraPlatformKit/Applications/WatchedProgramStart.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

std::optional<LaunchableApplication> launchableOf(const std::optional<DesktopFileIndex::Launchable>& entry)
{
    if (!entry)
        return std::nullopt;
    return LaunchableApplication{entry->id, entry->name};
}

// The object path of an activatable application: its id with "." as "/" and "-" as "_".
QString activationPath(const QString& desktopFileId)
{
    QString path = QLatin1Char('/') + desktopFileId;
    path.replace(u'.', u'/');
    path.replace(u'-', u'_');
    return path;
}

QCoro::Task<std::optional<QString>> activateOverDBus(QString desktopFileId, std::optional<QUrl> address)
{
    const bool withAddress = address.has_value();
    QDBusMessage message = QDBusMessage::createMethodCall(
        desktopFileId, activationPath(desktopFileId), QStringLiteral("org.freedesktop.Application"),
        withAddress ? QStringLiteral("Open") : QStringLiteral("Activate"));
    if (withAddress)
        message << QStringList{address->toString(QUrl::FullyEncoded)} << QVariantMap();
    else
        message << QVariantMap();
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message, 10'000));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    if (watcher.isError())
        co_return watcher.error().message();
    co_return std::nullopt;
}

// Only a plain scheme name reaches the query: nothing else can become part of its argument.
bool isSchemeName(const QString& scheme)
{
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    return form.match(scheme).hasMatch();
}

// The same for a type: "audio/mpeg", "x-scheme-handler/spotify".
bool isMimeTypeName(const QString& mimeType)
{
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9+.-]*/[a-z0-9][a-z0-9+.-]*$"));
    return form.match(mimeType).hasMatch();
}

} // namespace

DesktopApplicationLauncher::DesktopApplicationLauncher(QStringList applicationFolders)
    : m_index(std::move(applicationFolders))
{
}

std::optional<LaunchableApplication>
DesktopApplicationLauncher::application(const QString& desktopFileId) const
{
    return launchableOf(m_index.launchable(desktopFileId));
}

std::optional<LaunchableApplication> DesktopApplicationLauncher::applicationNamed(const QString& name) const
{
    return launchableOf(m_index.launchableNamed(name));
}

QCoro::Task<std::optional<QString>> DesktopApplicationLauncher::open(LaunchableApplication application)
{
    return start(std::move(application), std::nullopt);
}

QCoro::Task<std::optional<QString>> DesktopApplicationLauncher::openAddress(QUrl address,
                                                                            LaunchableApplication application)
{
    return start(std::move(application), std::move(address));
}

QCoro::Task<std::optional<QString>> DesktopApplicationLauncher::start(LaunchableApplication application,
                                                                      std::optional<QUrl> address)
{
    // Entries installed after the first look are found too.
    m_index.reload();
    const std::optional<DesktopFileIndex::Launchable> entry = m_index.launchable(application.desktopFileId);
    if (!entry)
        co_return QStringLiteral("the application is no longer installed");
    if (entry->dbusActivatable) {
        const std::optional<QString> failure = co_await activateOverDBus(entry->id, address);
        if (!failure)
            co_return std::nullopt;
        qCInfo(lcPlatform) << "D-Bus activation of" << entry->id
                           << "failed, starting its Exec line:" << *failure;
    }
    QStringList addresses;
    if (address)
        addresses << address->toString(QUrl::FullyEncoded);
    const std::optional<QStringList> arguments = desktopExecArguments(entry->exec, addresses, entry->name);
    if (!arguments)
        co_return QStringLiteral("its desktop entry has no usable Exec line");
    QStringList rest = *arguments;
    const QString program = rest.takeFirst();
    co_return co_await WatchedProgramStart::start(program, rest);
}

QCoro::Task<std::optional<LaunchableApplication>> DesktopApplicationLauncher::defaultHandler(QString scheme)
{
    if (!isSchemeName(scheme))
        co_return std::nullopt;
    co_return co_await defaultApplicationForType(QStringLiteral("x-scheme-handler/") + scheme);
}

QCoro::Task<std::optional<LaunchableApplication>>
DesktopApplicationLauncher::defaultApplicationForType(QString mimeType)
{
    if (!isMimeTypeName(mimeType))
        co_return std::nullopt;
    const QStringList query{QStringLiteral("query"), QStringLiteral("default"), mimeType};
    const ProgramRunResult answer = co_await ProgramRunner::run(QStringLiteral("xdg-mime"), query);
    if (!answer.succeeded || !answer.output.endsWith(QLatin1String(".desktop")))
        co_return std::nullopt;
    QString id = answer.output;
    id.chop(int(qstrlen(".desktop")));
    m_index.reload();
    co_return launchableOf(m_index.launchable(id));
}

} // namespace plumora
