#include "PlumoraPlatformKit/Tray/DesktopTrayHost.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace plumora {

namespace {
// The bus daemon answers at once; a bus that does not is taken to have no watcher.
constexpr int kBusAnswerMilliseconds = 2000;
} // namespace

DesktopTrayHost::DesktopTrayHost(QDBusConnection bus, std::shared_ptr<X11Connection> x11, QObject* parent)
    : TrayHost(parent), m_bus(std::move(bus)), m_x11(std::move(x11))
{
    if (m_x11 && m_x11->isValid()) {
        // A tray manager that takes the selection tells every client so on the root window.
        m_x11->selectRootEvents(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        m_x11->subscribe(this, [this](const X11Event& event) {
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE)
                refresh();
        });
        m_xEmbedTray = xEmbedTrayOwned();
    }
    if (!m_bus.isConnected()) {
        m_watcherPresent = false;
        refresh();
        return;
    }
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(watcherService), m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                setWatcherPresent(!newOwner.isEmpty());
            });
    askTheBus();
}

DesktopTrayHost::~DesktopTrayHost() = default;

std::optional<bool> DesktopTrayHost::trayHostPresent() const
{
    return m_published;
}

void DesktopTrayHost::askTheBus()
{
    const QDBusMessage question =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                       QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
        << QString::fromLatin1(watcherService);
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(question, kBusAnswerMilliseconds), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<bool> reply = *call;
        if (reply.isError())
            qCWarning(lcPlatform) << "the session bus did not say whether a tray host runs:"
                                  << reply.error().name();
        // A change seen meanwhile is newer than this answer.
        if (!m_watcherPresent)
            setWatcherPresent(!reply.isError() && reply.value());
    });
}

void DesktopTrayHost::setWatcherPresent(bool present)
{
    m_watcherPresent = present;
    refresh();
}

bool DesktopTrayHost::xEmbedTrayOwned() const
{
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(m_x11->screenNumber());
    const xcb_atom_t selection = m_x11->internAtom(name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto owner = m_x11->reply<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner(m_x11->xcb(), selection), xcb_get_selection_owner_reply);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void DesktopTrayHost::refresh()
{
    if (m_x11 && m_x11->isValid())
        m_xEmbedTray = xEmbedTrayOwned();
    // The X side alone can say "present"; "absent" waits for the bus as well.
    std::optional<bool> present;
    if (m_xEmbedTray || m_watcherPresent.value_or(false))
        present = true;
    else if (m_watcherPresent)
        present = false;
    if (present == m_published)
        return;
    m_published = present;
    if (present)
        qCInfo(lcPlatform) << (*present ? "a tray host shows status icons"
                                        : "no tray host runs on this desktop");
    Q_EMIT trayHostPresentChanged();
}

} // namespace plumora
