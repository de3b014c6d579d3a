#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Updater/UpdateEngine.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace plumora {

// One GET whose body goes to a sink and may not outgrow its bounds: a body longer than allowed,
// a length header that disagrees with the length expected, a body that stops arriving for
// `stallTimeout` on the clock, or one still arriving at `deadline` (a drip that never stalls)
// ends the download with an error. Main thread only.
class BoundedDownload : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        std::int64_t maxBytes = 0;
        // When set, the body must have exactly this many bytes.
        std::optional<std::int64_t> exactLength;
        Duration stallTimeout = std::chrono::seconds(30);
        Duration deadline = std::chrono::hours(2);
        bool allowLoopbackHttp = false;
    };
    using Completion = std::function<void(std::optional<UpdateError> error)>;

    BoundedDownload(Clock& clock, QNetworkAccessManager& network, QUrl url, Limits limits, QIODevice& sink,
                    QObject* parent = nullptr);
    ~BoundedDownload() override;

    // `done` runs once, later (never inside start()), unless the download is destroyed first.
    void start(Completion done);
    std::int64_t receivedBytes() const { return m_received; }

private:
    void checkHeaders();
    void readBody();
    void replyFinished();
    void fail(UpdateErrorCode code, const QString& message);
    void complete(std::optional<UpdateError> error);
    void armStallTimer();

    QNetworkAccessManager& m_network;
    QUrl m_url;
    Limits m_limits;
    QIODevice& m_sink;
    Completion m_done;
    QPointer<QNetworkReply> m_reply;
    ClockTimer m_stallTimer;
    ClockTimer m_deadlineTimer;
    std::int64_t m_received = 0;
    bool m_headersChecked = false;
    bool m_finished = false;
};

} // namespace plumora
