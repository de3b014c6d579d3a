#pragma once

#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"

#include <QMediaPlayer>

namespace plumora {

// The review's clip player on Qt Multimedia. It has no audio output, so it is silent; at the
// end of the file it stops on the last frame.
class QtMediaVideoPlayer final : public DesktopCameraVideoPlayer
{
public:
    QtMediaVideoPlayer();
    ~QtMediaVideoPlayer() override;

    void load(const QUrl& file) override;
    void unload() override;
    double positionSeconds() const override;
    bool playing() const override;
    void seek(double seconds) override;
    void play() override;
    void pause() override;
    void setVideoOutput(QObject* output) override;

private:
    // Qt's media backend is chosen once per process, before its first player.
    bool m_backendChosen;
    QMediaPlayer m_player;
    bool m_seekedSinceEnd = false;
};

} // namespace plumora
