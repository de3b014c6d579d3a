#pragma once

#include "PlumoraApp/Speech/CompanionSpeechPorts.h"
#include "PlumoraAppSupport/Errors.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace plumora {

class CompanionSpeechStateModel;
class PlumoraDiagnosticsStore;
class SpeechAudioPlayer;
struct PlatformServices;
class SpeechClipPlayer;

// Plays one clip of synthesized speech at a time at the companion's voice volume, and tells its
// caller once, when the clip ends, whether it played to its end. Playing a new clip or stopping
// ends the one in progress, whose caller hears false. Main thread.
class CompanionSpeechPlaybackController final : public QObject, public CompanionSpeechPlayer
{
    Q_OBJECT
public:
    enum class PlaybackError { unableToStartPlayback };

    // A playback failure; description() is the text the user sees.
    class PlaybackFailure : public PlumoraError
    {
    public:
        explicit PlaybackFailure(PlaybackError error);
        PlaybackError error() const { return m_error; }
        QString description() const;

    private:
        PlaybackError m_error;
    };

    // True when the clip played to its end.
    using Completion = std::function<void(bool playedToEnd)>;

    // `player` must outlive the controller; `diagnostics` may be null.
    struct Parts
    {
        SpeechAudioPlayer& player;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionSpeechPlaybackController(Parts parts, QObject* parent = nullptr);
    // Releases the player; a completion still held is dropped without a call.
    ~CompanionSpeechPlaybackController() override;

    // The program's one controller over the platform's speech player; none without one.
    static std::unique_ptr<CompanionSpeechPlaybackController> make(PlatformServices& platform,
                                                                   PlumoraDiagnosticsStore* diagnostics);

    // Plays the bytes of an encoded audio file. Throws the player's DecodeError when the bytes
    // cannot be opened, or PlaybackFailure when playback does not start; then `completion` is
    // never called.
    void play(const QByteArray& audioData, Completion completion);
    void stop() override;
    bool isAudioPlaying() const override;

    // The volume each new clip gets, 0 to 1; 0.82 at first.
    float outputVolume() const { return m_outputVolume; }
    void setOutputVolume(float volume) { m_outputVolume = volume; }
    // The clip in progress (whether it plays, how far, its volume); null when idle.
    SpeechClipPlayer* audioPlayer() const { return m_audioPlayer.get(); }

private:
    void onPlayerFinished(quint64 player, bool successfully);
    void onPlayerDecodeError(quint64 player);
    void record(const QString& message, bool isError);

    SpeechAudioPlayer& m_player;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::unique_ptr<SpeechClipPlayer> m_audioPlayer;
    // Numbers the players: a report from one stopped or replaced is told apart from the current.
    quint64 m_playerSerial = 0;
    Completion m_completion;
    float m_outputVolume = 0.82f;
};

} // namespace plumora
