#pragma once

#include "PlumoraApp/Voice/WakeWordListening.h"

#include <QObject>

namespace plumora {

class AudioCapture;
class KeywordSpotterLibrarySource;
class PlumoraDiagnosticsStore;

// The program's wake word services: a WakeWordSpotter on the microphone, or, on a computer
// without one, a service that hears nothing. Whichever spotter is held, its phrase heard is this
// factory's `wakeWordHeard`, so the voice chord answers one sender however often listening starts
// again. Main thread.
class WakeWordSpotterFactory final : public QObject, public WakeWordServiceFactory
{
    Q_OBJECT

public:
    struct Parts
    {
        // None without a microphone.
        AudioCapture* capture = nullptr;
        // Outlives every spotter made.
        KeywordSpotterLibrarySource& library;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit WakeWordSpotterFactory(Parts parts, QObject* parent = nullptr);

    std::unique_ptr<WakeWordService> makeWakeWordService() override;

Q_SIGNALS:
    void wakeWordHeard();

private:
    Parts m_parts;
};

} // namespace plumora
