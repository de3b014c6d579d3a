#include "PlumoraApp/Voice/WakeWordSpotterFactory.h"

#include "PlumoraApp/Voice/WakeWordSpotter.h"

namespace plumora {

WakeWordSpotterFactory::WakeWordSpotterFactory(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

std::unique_ptr<WakeWordService> WakeWordSpotterFactory::makeWakeWordService()
{
    if (!m_parts.capture)
        return std::make_unique<WakeWordService>();
    auto spotter = std::make_unique<WakeWordSpotter>(WakeWordSpotter::Needs{
        .capture = *m_parts.capture, .library = m_parts.library, .diagnostics = m_parts.diagnostics});
    connect(spotter.get(), &WakeWordSpotter::wakeWordHeard, this, &WakeWordSpotterFactory::wakeWordHeard);
    return spotter;
}

} // namespace plumora
