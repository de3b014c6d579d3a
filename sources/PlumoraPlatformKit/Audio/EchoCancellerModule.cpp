#include "PlumoraPlatformKit/Audio/EchoCancellerModule.h"

#include "PlumoraPlatformKit/Audio/EchoProcessingLibrary.h"

namespace plumora {

EchoCancellerModule::EchoCancellerModule(QString path)
    : m_module(std::move(path), QStringLiteral("The echo canceller module"))
{
}

EchoProcessingLibrary* EchoCancellerModule::library()
{
    return m_module.load<EchoProcessingLibrary>();
}

} // namespace plumora
