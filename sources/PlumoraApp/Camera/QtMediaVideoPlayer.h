#pragma once

#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"

#include <QMediaPlayer>
#include <QPointer>

#include <memory>

namespace plumora {

// The review's clip player on Qt Multimedia. It has no audio output, so it is silent; at the
// end of the file it stops on the last frame. The player, and with it Qt's media backend (a
// plugin that loads FFmpeg and probes the video decoders), is made when a clip is first loaded,
// not at launch.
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
    QMediaPlayer& player();

    std::unique_ptr<QMediaPlayer> m_player;
    // Kept until the player exists; guarded because the view may go before a clip is loaded.
    QPointer<QObject> m_videoOutput;
    bool m_seekedSinceEnd = false;
};

} // namespace plumora
