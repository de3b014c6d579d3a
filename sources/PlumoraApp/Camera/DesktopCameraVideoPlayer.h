#pragma once

#include <QUrl>

class QObject;

namespace plumora {

// The clip player behind the review's video preview: silent, and it pauses on the last frame at
// the end instead of looping or advancing by itself. Main thread.
class DesktopCameraVideoPlayer
{
public:
    virtual ~DesktopCameraVideoPlayer() = default;

    virtual void load(const QUrl& file) = 0;
    // Stops and lets the file go.
    virtual void unload() = 0;
    // Seconds into the clip; not finite while unknown.
    virtual double positionSeconds() const = 0;
    virtual bool playing() const = 0;
    virtual void seek(double seconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Where the pictures go: the view's video output item; none draws nowhere.
    virtual void setVideoOutput(QObject* output) = 0;
};

} // namespace plumora
