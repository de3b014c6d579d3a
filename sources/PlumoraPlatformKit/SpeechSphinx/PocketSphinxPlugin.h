#pragma once

#include "PlumoraPlatformKit/Speech/SpeechDecoderLibrary.h"

#include <QObject>

namespace plumora {

// The speech recognition module's entry point, which SpeechRecognitionModule loads: PocketSphinx
// decoders.
class PocketSphinxPlugin final : public QObject, public SpeechDecoderLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraSpeechDecoderLibrary_iid)
    Q_INTERFACES(plumora::SpeechDecoderLibrary)

public:
    std::unique_ptr<SpeechDecoder> load(const QString& acousticModel, const QString& languageModel,
                                        const QString& dictionary) override;
};

} // namespace plumora
