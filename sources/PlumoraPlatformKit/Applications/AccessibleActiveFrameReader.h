#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace plumora {

class Clock;

// The window the accessibility bus marks active, as the application exposes it.
struct AccessibleActiveFrame
{
    qint64 processId = 0;
    // The application's own name on the bus ("Firefox").
    QString applicationName;
    // The frame's name: its title.
    QString title;
    // Where the frame lives on the accessibility bus.
    QString busName;
    QString objectPath;

    friend bool operator==(const AccessibleActiveFrame&, const AccessibleActiveFrame&) = default;
};

// Finds the active frame on the accessibility bus, for windows the X server does not know (a
// native Wayland client). Every call is asynchronous with a bounded time-out, so a hung bus
// never holds the main thread; the bus connection is made once, off the main thread, and kept.
// While following, window activations on the bus ask for a new reading, and the active frame's
// title (a browser switching tabs) is read again at a slow pace. Main thread.
class AccessibleActiveFrameReader final : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        std::chrono::milliseconds callTimeout{250};
        std::chrono::milliseconds titleRecheck{1000};
    };

    // `sessionBus` is where the accessibility bus gives its address (unless AT_SPI_BUS_ADDRESS
    // names it); without a clock a real one is kept.
    AccessibleActiveFrameReader(QDBusConnection sessionBus, Clock* clock, Timing timing,
                                QObject* parent = nullptr);
    AccessibleActiveFrameReader(QDBusConnection sessionBus, Clock* clock, QObject* parent = nullptr);
    ~AccessibleActiveFrameReader() override;

    // Starts a reading; one runs at a time, and asks made meanwhile run once after it.
    void refresh();
    // Follows the active frame (activations, title changes) or stops doing so.
    void setFollowing(bool following);
    bool isFollowing() const { return m_following; }

    std::optional<AccessibleActiveFrame> activeFrame() const { return m_frame; }

signals:
    void activeFrameChanged();

private:
    Q_SLOT void windowActivationSignalled(const QDBusMessage& message);

    QCoro::Task<bool> ensureConnected();
    QCoro::Task<std::optional<AccessibleActiveFrame>> readActiveFrame();
    QCoro::Task<> runReadings();
    // The title recheck runs while following with a frame active, and only then.
    void followTitleWhileAFrameIsActive();
    QCoro::Task<> followTitle(TaskContext context);
    void apply(std::optional<AccessibleActiveFrame> frame);
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& method) const;

    QDBusConnection m_session;
    std::unique_ptr<Clock> m_ownClock;
    Clock& m_clock;
    Timing m_timing;
    QString m_connectionName;
    std::optional<QDBusConnection> m_bus;
    bool m_connecting = false;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_following = false;
    std::optional<AccessibleActiveFrame> m_frame;
    SerialTask m_titleTask;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace plumora
