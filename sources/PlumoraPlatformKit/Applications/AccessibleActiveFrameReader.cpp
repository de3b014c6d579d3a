#include "PlumoraPlatformKit/Applications/AccessibleActiveFrameReader.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <atomic>
#include <vector>

namespace plumora {

namespace {

const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString desktopPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString windowEventInterface = QStringLiteral("org.a11y.atspi.Event.Window");
// The state set is a bit field; ACTIVE is bit 1 of its first word.
constexpr uint activeStateBit = 1u << 1;

struct FrameBusReference
{
    QString busName;
    QString path;
};

QCoro::Task<QDBusMessage> frameBusReply(QDBusPendingCall pending)
{
    QDBusPendingCallWatcher watcher(pending);
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

bool isFrameBusReply(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

std::vector<FrameBusReference> frameBusReferences(const QDBusMessage& reply)
{
    std::vector<FrameBusReference> references;
    if (!isFrameBusReply(reply) || reply.signature() != QStringLiteral("a(so)"))
        return references;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString busName;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> busName >> path;
        argument.endStructure();
        references.push_back({busName, path.path()});
    }
    argument.endArray();
    return references;
}

bool carriesActiveState(const QDBusMessage& reply)
{
    if (!isFrameBusReply(reply) || reply.signature() != QStringLiteral("au"))
        return false;
    const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().constFirst());
    return !words.isEmpty() && (words.constFirst() & activeStateBit) != 0;
}

std::optional<QString> frameBusText(const QDBusMessage& reply)
{
    if (!isFrameBusReply(reply))
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QString nextFrameBusConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("plumora-accessible-frames-%1").arg(++count);
}

} // namespace

AccessibleActiveFrameReader::AccessibleActiveFrameReader(QDBusConnection sessionBus, Clock* clock,
                                                         Timing timing, QObject* parent)
    : QObject(parent), m_session(std::move(sessionBus)),
      m_ownClock(clock ? nullptr : std::make_unique<RealClock>()), m_clock(clock ? *clock : *m_ownClock),
      m_timing(timing), m_connectionName(nextFrameBusConnectionName()),
      m_titleTask(m_clock, this, QStringLiteral("applications.accessibleTitle"))
{
}

AccessibleActiveFrameReader::AccessibleActiveFrameReader(QDBusConnection sessionBus, Clock* clock,
                                                         QObject* parent)
    : AccessibleActiveFrameReader(std::move(sessionBus), clock, Timing{}, parent)
{
}

AccessibleActiveFrameReader::~AccessibleActiveFrameReader()
{
    m_titleTask.cancel();
    if (m_bus)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void AccessibleActiveFrameReader::refresh()
{
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    startTask(m_clock, this, QStringLiteral("applications.accessibleFrame"),
              [this](TaskContext) -> QCoro::Task<> { co_await runReadings(); });
}

void AccessibleActiveFrameReader::setFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    if (!following) {
        // A later reading starts afresh: what was active then says nothing of now.
        m_titleTask.cancel();
        m_frame.reset();
        return;
    }
    followTitleWhileAFrameIsActive();
}

void AccessibleActiveFrameReader::followTitleWhileAFrameIsActive()
{
    // Only a frame's title is looked at again: with none (no accessibility bus, nothing active)
    // the recheck would wake the program every second for nothing.
    if (!m_following || !m_frame) {
        m_titleTask.cancel();
        return;
    }
    if (!m_titleTask.isRunning())
        m_titleTask.start([this](TaskContext context) -> QCoro::Task<> { co_await followTitle(context); });
}

QCoro::Task<> AccessibleActiveFrameReader::runReadings()
{
    const QPointer<AccessibleActiveFrameReader> self(this);
    do {
        m_readAgain = false;
        QCoro::Task<std::optional<AccessibleActiveFrame>> reading = readActiveFrame();
        std::optional<AccessibleActiveFrame> frame = co_await std::move(reading);
        if (!self)
            co_return;
        apply(std::move(frame));
    } while (m_readAgain);
    m_reading = false;
}

QCoro::Task<> AccessibleActiveFrameReader::followTitle(TaskContext context)
{
    const QPointer<AccessibleActiveFrameReader> self(this);
    for (;;) {
        co_await context.sleep(m_timing.titleRecheck);
        if (!m_frame || !m_bus || m_reading)
            continue;
        QDBusMessage get = call(m_frame->busName, m_frame->objectPath,
                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << accessibleInterface << QStringLiteral("Name");
        QCoro::Task<QDBusMessage> waiting =
            frameBusReply(m_bus->asyncCall(get, int(m_timing.callTimeout.count())));
        const QDBusMessage reply = co_await std::move(waiting);
        if (!self || context.isCancelled())
            co_return;
        if (!m_frame || m_frame->busName != get.service() || m_frame->objectPath != get.path())
            continue; // a reading replaced the frame meanwhile
        if (const std::optional<QString> title = frameBusText(reply)) {
            AccessibleActiveFrame retitled = *m_frame;
            retitled.title = *title;
            apply(std::move(retitled));
        } else {
            refresh(); // the frame is gone, or its application stopped answering
        }
    }
}

void AccessibleActiveFrameReader::apply(std::optional<AccessibleActiveFrame> frame)
{
    if (frame == m_frame)
        return;
    const bool hadFrame = m_frame.has_value();
    m_frame = std::move(frame);
    if (hadFrame != m_frame.has_value())
        followTitleWhileAFrameIsActive();
    emit activeFrameChanged();
}

QDBusMessage AccessibleActiveFrameReader::call(const QString& service, const QString& path,
                                               const QString& interface, const QString& method) const
{
    // On the accessibility bus the registry starts on the first call, as for every reader.
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

QCoro::Task<bool> AccessibleActiveFrameReader::ensureConnected()
{
    if (m_bus)
        co_return m_bus->isConnected();
    if (m_connecting)
        co_return false;
    const QPointer<AccessibleActiveFrameReader> self(this);
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        if (!m_session.isConnected())
            co_return false;
        // Asking does not start the accessibility bus: only switching accessibility on does.
        QDBusMessage getAddress = call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        getAddress.setAutoStartService(false);
        QCoro::Task<QDBusMessage> waiting =
            frameBusReply(m_session.asyncCall(getAddress, int(m_timing.callTimeout.count())));
        const QDBusMessage reply = co_await std::move(waiting);
        if (!self)
            co_return false;
        if (!isFrameBusReply(reply))
            co_return false;
        address = reply.arguments().constFirst().toString();
    }
    m_connecting = true;
    // Connecting waits for the bus's greeting: off the main thread, in case the bus hangs.
    const QString name = m_connectionName;
    QCoro::Task<QDBusConnection> connecting =
        runOnWorker([address, name] { return QDBusConnection::connectToBus(address, name); });
    QDBusConnection connection = co_await std::move(connecting);
    if (!self) {
        QDBusConnection::disconnectFromBus(name);
        co_return false;
    }
    m_connecting = false;
    if (!connection.isConnected()) {
        qCInfo(lcPlatform) << "the accessibility bus does not answer; Wayland windows are not named";
        QDBusConnection::disconnectFromBus(name);
        co_return false;
    }
    m_bus = connection;
    for (const QString& member : {QStringLiteral("Activate"), QStringLiteral("Deactivate")})
        m_bus->connect(QString(), QString(), windowEventInterface, member, this,
                       SLOT(windowActivationSignalled(QDBusMessage)));
    // Applications announce only the events someone registered for.
    for (const QString& event : {QStringLiteral("window:activate"), QStringLiteral("window:deactivate")}) {
        QDBusMessage registration =
            call(registryService, QStringLiteral("/org/a11y/atspi/registry"),
                 QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << event;
        m_bus->asyncCall(registration, int(m_timing.callTimeout.count()));
    }
    co_return true;
}

void AccessibleActiveFrameReader::windowActivationSignalled(const QDBusMessage&)
{
    if (m_following)
        refresh();
}

QCoro::Task<std::optional<AccessibleActiveFrame>> AccessibleActiveFrameReader::readActiveFrame()
{
    const QPointer<AccessibleActiveFrameReader> self(this);
    QCoro::Task<bool> connecting = ensureConnected();
    if (!co_await std::move(connecting) || !self)
        co_return std::nullopt;
    const QDBusConnection bus = *m_bus;
    const int timeout = int(m_timing.callTimeout.count());

    QCoro::Task<QDBusMessage> listing = frameBusReply(bus.asyncCall(
        call(registryService, desktopPath, accessibleInterface, QStringLiteral("GetChildren")), timeout));
    const std::vector<FrameBusReference> applications = frameBusReferences(co_await std::move(listing));

    // Every application is asked at once: one slow application costs one time-out, not one each.
    std::vector<QDBusPendingCall> frameListings;
    for (const FrameBusReference& application : applications)
        frameListings.push_back(bus.asyncCall(
            call(application.busName, application.path, accessibleInterface, QStringLiteral("GetChildren")),
            timeout));
    std::vector<FrameBusReference> frames;
    for (const QDBusPendingCall& pending : frameListings) {
        QCoro::Task<QDBusMessage> waiting = frameBusReply(pending);
        for (FrameBusReference& frame : frameBusReferences(co_await std::move(waiting)))
            frames.push_back(std::move(frame));
    }

    std::vector<QDBusPendingCall> stateReadings;
    for (const FrameBusReference& frame : frames)
        stateReadings.push_back(bus.asyncCall(
            call(frame.busName, frame.path, accessibleInterface, QStringLiteral("GetState")), timeout));
    std::vector<FrameBusReference> active;
    for (std::size_t index = 0; index < stateReadings.size(); ++index) {
        QCoro::Task<QDBusMessage> waiting = frameBusReply(stateReadings[index]);
        if (carriesActiveState(co_await std::move(waiting)))
            active.push_back(frames[index]);
    }

    for (const FrameBusReference& frame : active) {
        QDBusMessage askProcess =
            call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        askProcess << frame.busName;
        QDBusMessage askTitle =
            call(frame.busName, frame.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"));
        askTitle << accessibleInterface << QStringLiteral("Name");
        QDBusMessage askApplication =
            call(frame.busName, desktopPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"));
        askApplication << accessibleInterface << QStringLiteral("Name");
        const QDBusPendingCall process = bus.asyncCall(askProcess, timeout);
        const QDBusPendingCall title = bus.asyncCall(askTitle, timeout);
        const QDBusPendingCall application = bus.asyncCall(askApplication, timeout);

        QCoro::Task<QDBusMessage> processWaiting = frameBusReply(process);
        const QDBusMessage processReply = co_await std::move(processWaiting);
        QCoro::Task<QDBusMessage> titleWaiting = frameBusReply(title);
        const QDBusMessage titleReply = co_await std::move(titleWaiting);
        QCoro::Task<QDBusMessage> applicationWaiting = frameBusReply(application);
        const QDBusMessage applicationReply = co_await std::move(applicationWaiting);
        const qint64 processId =
            isFrameBusReply(processReply) ? qint64(processReply.arguments().constFirst().toUInt()) : 0;
        // This program's own windows are never the person's application.
        if (processId == 0 || isOwnProcess(processId))
            continue;
        co_return AccessibleActiveFrame{processId, frameBusText(applicationReply).value_or(QString()),
                                        frameBusText(titleReply).value_or(QString()), frame.busName,
                                        frame.path};
    }
    co_return std::nullopt;
}

} // namespace plumora
