#pragma once

#include "PlumoraLocalBackend/SpeechEspeak/EspeakSynthesisLibrary.h"

namespace plumora {

// The speech synthesis module's entry point, which LocalEspeakSynthesizer loads: espeak-ng.
class EspeakPlugin final : public QObject, public EspeakSynthesisLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraEspeakSynthesisLibrary_iid)
    Q_INTERFACES(plumora::EspeakSynthesisLibrary)

public:
    std::optional<QString> synthesize(const QString& dataPath, const QString& text, const QStringList& voices,
                                      LocalSynthesizedSpeech& speech) override;
};

} // namespace plumora
