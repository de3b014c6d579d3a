#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"

#include "PlumoraPlatformKit/Applications/AccessibleActiveFrameReader.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <utility>

namespace plumora {

namespace {

// The name of the program a process runs ("firefox-esr"), which names its .desktop file as a
// window's class would.
QString programNameOfProcess(qint64 processId)
{
    const QString process = QStringLiteral("/proc/%1").arg(processId);
    const QString executable = QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
    if (!executable.isEmpty())
        return QFileInfo(executable).fileName();
    QFile command(process + QStringLiteral("/comm"));
    if (!command.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(command.readAll()).trimmed();
}

} // namespace

DesktopApplicationMonitor::DesktopApplicationMonitor(std::shared_ptr<X11Connection> x11,
                                                     std::shared_ptr<const DesktopFileIndex> index,
                                                     QObject* parent)
    : DesktopApplicationMonitor(std::move(x11), std::move(index), nullptr, parent)
{
}

DesktopApplicationMonitor::DesktopApplicationMonitor(std::shared_ptr<X11Connection> x11,
                                                     std::shared_ptr<const DesktopFileIndex> index,
                                                     std::unique_ptr<AccessibleActiveFrameReader> frames,
                                                     QObject* parent)
    : ApplicationMonitor(parent), m_x11(std::move(x11)), m_index(std::move(index)),
      m_frames(std::move(frames))
{
    if (m_frames)
        connect(m_frames.get(), &AccessibleActiveFrameReader::activeFrameChanged, this,
                &DesktopApplicationMonitor::publishFrontmost);
    if (!m_x11->isValid()) {
        qCWarning(lcPlatform) << "no X display: no frontmost or running applications";
        if (m_frames) {
            m_frames->setFollowing(true);
            m_frames->refresh();
        }
        return;
    }
    m_x11->selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
    // The reads answer empty once the connection is gone.
    connect(m_x11.get(), &X11Connection::connectionLost, this, [this] {
        scheduleRefresh(Refresh::frontmost);
        scheduleRefresh(Refresh::running);
    });
    refreshFrontmost();
    refreshRunning();
}

DesktopApplicationMonitor::~DesktopApplicationMonitor() = default;

std::optional<RunningApplication> DesktopApplicationMonitor::frontmostApplication() const
{
    return m_frontmost;
}

QList<RunningApplication> DesktopApplicationMonitor::runningApplications() const
{
    return m_running;
}

void DesktopApplicationMonitor::handleEvent(const void* rawEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(rawEvent);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const xcb_ewmh_connection_t* ewmh = m_x11->ewmh();
    if (notify->window == m_x11->root()) {
        if (notify->atom == ewmh->_NET_ACTIVE_WINDOW)
            scheduleRefresh(Refresh::frontmost);
        else if (notify->atom == ewmh->_NET_CLIENT_LIST)
            scheduleRefresh(Refresh::running);
    } else if (notify->window == m_activeWindow) {
        if (notify->atom == ewmh->_NET_WM_NAME || notify->atom == XCB_ATOM_WM_NAME ||
            notify->atom == XCB_ATOM_WM_CLASS || notify->atom == ewmh->_NET_WM_PID)
            scheduleRefresh(Refresh::frontmost);
    }
}

void DesktopApplicationMonitor::scheduleRefresh(Refresh what)
{
    const bool posted = m_pendingRefresh != 0;
    m_pendingRefresh |= int(what);
    if (posted)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const int pending = std::exchange(m_pendingRefresh, 0);
            if (pending & int(Refresh::frontmost))
                refreshFrontmost();
            if (pending & int(Refresh::running))
                refreshRunning();
        },
        Qt::QueuedConnection);
}

std::optional<X11WindowFacts> DesktopApplicationMonitor::readFacts(std::uint32_t window) const
{
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_window_t id = window;
    auto read = readWindowFacts(*m_x11, std::span(&id, 1));
    if (read.empty())
        return std::nullopt;
    return std::move(read.front());
}

void DesktopApplicationMonitor::refreshFrontmost()
{
    xcb_window_t window = readActiveWindow(*m_x11);
    std::optional<X11WindowFacts> facts = readFacts(window);
    // One of this program's windows took the focus: the window the person left stays the
    // frontmost one, and the one whose title changes are followed.
    m_ownWindowActive = facts && isOwnProcess(facts->processId);
    if (m_ownWindowActive) {
        window = m_activeWindow;
        facts = readFacts(window);
    }
    if (window != m_activeWindow && window != XCB_WINDOW_NONE) {
        // Titles change while a window is in front (a browser switching tabs); listening costs
        // nothing until they do.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_x11->xcb(), window, XCB_CW_EVENT_MASK, &mask);
        m_x11->flush();
    }
    m_activeWindow = window;
    m_windowFrontmost.reset();
    if (facts)
        m_windowFrontmost = describe(*facts);
    if (m_frames) {
        const bool unnamed = !m_windowFrontmost || m_windowFrontmost->desktopFileId.isEmpty();
        m_frames->setFollowing(unnamed);
        if (unnamed)
            m_frames->refresh();
        else
            m_accessibleFrontmost.reset();
    }
    publishFrontmost();
}

void DesktopApplicationMonitor::publishFrontmost()
{
    std::optional<RunningApplication> frontmost = m_windowFrontmost;
    if (m_frames && m_frames->isFollowing()) {
        if (const std::optional<AccessibleActiveFrame> frame = m_frames->activeFrame())
            m_accessibleFrontmost = describe(*frame);
        else if (!m_ownWindowActive)
            m_accessibleFrontmost.reset();
        // While this program holds the focus, no frame of the person's application is active.
        if (m_accessibleFrontmost)
            frontmost = m_accessibleFrontmost;
    }
    if (frontmost == m_frontmost)
        return;
    m_frontmost = std::move(frontmost);
    emit frontmostApplicationChanged();
}

void DesktopApplicationMonitor::refreshRunning()
{
    const std::vector<xcb_window_t> windows = readClientList(*m_x11);
    QList<RunningApplication> running;
    QSet<QString> seen;
    for (const X11WindowFacts& facts : readWindowFacts(*m_x11, windows)) {
        if (isOwnProcess(facts.processId))
            continue;
        RunningApplication application = describe(facts);
        const QString identity = !application.desktopFileId.isEmpty() ? application.desktopFileId
                                 : !application.wmClassName.isEmpty() ? application.wmClassName
                                                                      : application.wmClassInstance;
        if (identity.isEmpty() && application.processId == 0)
            continue; // nothing to tell it apart by
        const QString key = identity + u'\n' + QString::number(application.processId);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        running.append(std::move(application));
    }
    if (running == m_running)
        return;
    m_running = std::move(running);
    emit runningApplicationsChanged();
}

RunningApplication DesktopApplicationMonitor::describe(const X11WindowFacts& facts) const
{
    RunningApplication application;
    application.desktopFileId = m_index->match(facts.applicationId, facts.wmClassInstance, facts.wmClassName);
    application.wmClassInstance = facts.wmClassInstance;
    application.wmClassName = facts.wmClassName;
    application.processId = facts.processId;
    application.windowTitle = facts.title;
    return application;
}

RunningApplication DesktopApplicationMonitor::describe(const AccessibleActiveFrame& frame) const
{
    // No window class: the program's name and the application's name on the bus stand in.
    RunningApplication application;
    application.wmClassInstance = programNameOfProcess(frame.processId);
    application.wmClassName = frame.applicationName;
    application.desktopFileId =
        m_index->match(QString(), application.wmClassInstance, application.wmClassName);
    application.processId = frame.processId;
    application.windowTitle = frame.title;
    return application;
}

} // namespace plumora
