#pragma once

#include "PlumoraApp/Voice/WakeWordListening.h"

#include <QObject>

#include <memory>
#include <thread>

namespace plumora {

class AudioCapture;
class AudioCaptureStream;
class KeywordSpotterLibrarySource;
class PlumoraDiagnosticsStore;

// The wake word heard through the microphone: while it hears, one capture stream whose speech
// (WakeWordSpeechGate) goes to PocketSphinx's keyword spotting on the companion's phrase; a
// phrase spotted emits `wakeWordHeard` on the main thread. While it does not hear, no stream is open,
// so the desktop's microphone indicator shows only what records. Decoding runs on the
// capture's thread. Made and driven on the main thread.
class WakeWordSpotter final : public QObject, public WakeWordService
{
    Q_OBJECT

public:
    struct Needs
    {
        AudioCapture& capture;
        // The spotting module, asked for its library when the spotter starts hearing without one.
        KeywordSpotterLibrarySource& library;
        QString acousticModel = QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us");
        QString dictionary = QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    // Frames per block handed to the gate: 100 ms at 16 kHz.
    static constexpr long framesPerBlock = 1600;

    explicit WakeWordSpotter(Needs needs, QObject* parent = nullptr);
    ~WakeWordSpotter() override;

    void follow(const WakeWordTarget& target) override;
    void setHearing(bool hearing) override;
    bool isHearing() const { return m_stream != nullptr; }

    // PocketSphinx's threshold for the user's sensitivity setting (0.3...0.98): the higher the
    // setting, the surer the spotter must be.
    static double spotterThreshold(double sensitivity);

    // The decoding behind the stream, shared with the capture's thread.
    struct Core;

Q_SIGNALS:
    void wakeWordHeard();

private:
    void record(const QString& message, const QString& detail = {});

    Needs m_needs;
    std::shared_ptr<Core> m_core;
    std::unique_ptr<AudioCaptureStream> m_stream;
    // Loads the model before the first word is said.
    std::thread m_preload;
};

} // namespace plumora
