#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace plumora {

// One clip of encoded speech audio, ready to play once. Main thread.
class SpeechClipPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the clip; false when it cannot start.
    virtual bool play() = 0;
    // Ends the clip without a report.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Seconds into the clip.
    virtual double currentTime() const = 0;
    // The clip's length in seconds; 0 while it is not known yet.
    virtual double duration() const = 0;
    virtual float volume() const = 0;
    // 0 to 1, heard at once.
    virtual void setVolume(float volume) = 0;

signals:
    // The clip ended by itself, once; `successfully` is false when it ended early. Never sent
    // after stop().
    void finishedPlaying(bool successfully);
    // The audio could not be decoded while playing; the clip has ended.
    void decodeErrorOccurred(const QString& error);
};

// Plays synthesized speech, one player per clip. Main thread.
class SpeechAudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A player over the bytes of an encoded audio file (MP3, WAV, ...). Throws DecodeError when
    // the bytes hold no audio it can play.
    virtual std::unique_ptr<SpeechClipPlayer> makePlayer(const QByteArray& audioData) = 0;
};

} // namespace plumora
