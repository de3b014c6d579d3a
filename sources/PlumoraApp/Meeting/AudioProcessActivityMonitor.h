#pragma once

#include "PlumoraApp/Meeting/AudioProcessEventStream.h"

#include <QMetaObject>
#include <QSet>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace plumora {

class AudioProcessActivitySource;

// Turns the audio streams of meeting applications and browsers into one event per bundle: it
// runs when the first of its followed processes' streams runs audio, and stops when the last
// has stopped or gone. Only identities the meeting table follows are tracked, under their
// canonical name. Main thread: the source hands its changes over in order.
class AudioProcessActivityMonitor final : public QObject
{
    Q_OBJECT

public:
    explicit AudioProcessActivityMonitor(AudioProcessActivitySource& source, QObject* parent = nullptr);
    ~AudioProcessActivityMonitor() override;

    // A new stream of events; the bundles that already run audio are reported on it first. While
    // started, the stream it answers has already ended and the first is untouched.
    std::shared_ptr<AudioProcessEventStream> start();
    // Ends the stream and forgets every process; a later start begins from nothing.
    void stop();
    bool isStarted() const { return m_stream != nullptr; }

    // The bundles last reported running.
    const QSet<QString>& activeBundles() const { return m_activeBundles; }
    // The processes whose streams are followed for the bundle.
    std::vector<std::int64_t> processIDs(const QString& bundleID) const;

private:
    struct TrackedStream
    {
        QString bundleID;
        std::int64_t processID = 0;
    };

    void handleStreamsChanged();
    void handleStreamStateChanged(std::uint64_t streamID);
    void considerTracking(std::uint64_t streamID, std::int64_t processID, const QString& identity);
    bool readRunning(std::uint64_t streamID) const;
    void emitBundleTransitionIfChanged(const QString& bundleID, bool processIsRunning);

    AudioProcessActivitySource& m_source;
    std::shared_ptr<AudioProcessEventStream> m_stream;
    std::map<std::uint64_t, TrackedStream> m_tracked;
    QSet<QString> m_activeBundles;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace plumora
