#pragma once

#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <memory>
#include <optional>

namespace plumora {

class DesktopCameraVideoPlayer;

// Keeps the review's clip playing inside the trim range: a new file loads afresh, a changed
// range restarts at its start, and while playing the position is read every 50 ms and taken back
// to the start just before the range's end. Without a trim range the clip plays once and rests
// on its last frame. It plays only while its view is in a window.
class DesktopCameraVideoPlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the review model")
    Q_PROPERTY(bool inWindow READ inWindow WRITE setInWindow NOTIFY inWindowChanged)

public:
    struct TrimRange
    {
        double startSeconds = 0;
        double endSeconds = std::numeric_limits<double>::max();
        bool operator==(const TrimRange&) const = default;
        // No trim selection: the whole file, never looped.
        static TrimRange open() { return {}; }
    };

    static constexpr Duration pollInterval = std::chrono::milliseconds(50);
    static constexpr double loopLeadSeconds = 0.02;

    DesktopCameraVideoPlayerController(std::unique_ptr<DesktopCameraVideoPlayer> player, Clock& clock,
                                       QObject* parent = nullptr);
    ~DesktopCameraVideoPlayerController() override;

    // Called on every change of the review: loads `file` unless it is loaded already, then moves
    // playback into the range and plays.
    void configure(const QUrl& file, const std::optional<DesktopCameraVideoTrimState>& trim);
    // Stops playback and releases the file.
    void teardown();

    bool inWindow() const { return m_inWindow; }
    void setInWindow(bool inWindow);
    Q_INVOKABLE void attachVideoOutput(QObject* output);

    const std::optional<QUrl>& currentFile() const { return m_currentFile; }
    const TrimRange& currentTrimRange() const { return m_range; }
    // The loop rule, run on every poll.
    void tick();

Q_SIGNALS:
    void inWindowChanged();

private:
    void applyTrimRange(bool forceSeek);

    std::unique_ptr<DesktopCameraVideoPlayer> m_player;
    ClockTimer m_poll;
    std::optional<QUrl> m_currentFile;
    TrimRange m_range;
    bool m_inWindow = false;
};

} // namespace plumora
