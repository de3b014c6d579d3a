#include "StandaloneLocalBackend.h"

namespace plumora {

StandaloneLocalBackend::StandaloneLocalBackend(Parts parts)
    : m_backend(std::make_unique<LocalBackend>(optionsFrom(parts), parts.clock, parts.network)),
      m_server(*m_backend)
{
}

LocalBackendOptions StandaloneLocalBackend::optionsFrom(const Parts& parts)
{
    LocalBackendOptions options =
        localBackendOptionsFrom(parts.configuration, parts.databasePath, parts.keys, parts.engineKeys);
    options.chatModel.discoveryUrls = parts.chatModelDiscovery;
    options.speechRecognition = &parts.speechRecognition;
    return options;
}

} // namespace plumora
