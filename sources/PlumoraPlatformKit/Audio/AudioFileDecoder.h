#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"

namespace plumora {

// Decodes a sound file into the output's mixing format and answers `done` on the main thread,
// after this call has returned, unless `context` is gone by then. WAV files in the encodings
// WavFileDecoder takes are read by it on a worker thread; anything else goes to Qt Multimedia.
// Qt 6.4's decoder reports nothing at all for some files it cannot read, so one of its decodes
// that has not finished after `timeout` on `clock` is answered as undecodable. A decode still
// running when `owner` (by default `context`) is destroyed is dropped with it, so the owner
// must not outlive `clock`.
void decodeAudioFile(Clock& clock, const QString& path, QObject* context, AudioOutput::ClipLoaded done,
                     Duration timeout = std::chrono::seconds(10), QObject* owner = nullptr);

// Debian's Qt 6.4 picks the GStreamer media backend, which decodes only with GStreamer plugins
// the program does not depend on; the FFmpeg backend decodes with the FFmpeg libraries it
// already uses. Sets that choice unless the user made one (QT_MEDIA_BACKEND); it must run
// before the first use of Qt Multimedia, and every user of Qt Multimedia in the kit calls it.
void selectMediaBackend();

// Called just before a Qt Multimedia decoder or player is made: the first one loads the media
// backend, and FFmpeg's then prints a line for every hardware decoder it finds missing. Selects
// the backend and keeps FFmpeg's log quiet from then on. Only then is FFmpeg opened for it, so a
// launch that decodes and plays no media file never maps it.
void quietMediaBackend();

} // namespace plumora
