#pragma once

#include "PlumoraPlatformKit/Audio/EchoProcessingLibrary.h"

namespace plumora {

// The echo canceller module's entry point, which EchoCancellerModule loads: WebRTC's audio
// processing.
class WebrtcEchoPlugin final : public QObject, public EchoProcessingLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraEchoProcessingLibrary_iid)
    Q_INTERFACES(plumora::EchoProcessingLibrary)

public:
    std::unique_ptr<EchoProcessor> make(int sampleRateHz, int* refusedStatus) override;
};

} // namespace plumora
