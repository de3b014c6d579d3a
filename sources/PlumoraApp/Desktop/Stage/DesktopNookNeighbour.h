#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

class NookPresentationModel;

// The nook under the notch as the desktop parts see it when the companion comes down.
class DesktopNookNeighbour final : public DesktopNookControl
{
public:
    // `nook` outlives the adapter.
    explicit DesktopNookNeighbour(NookPresentationModel& nook) : m_nook(nook) {}

    void tearDownNookHover() override;
    void collapseNookAndPendingEntry() override;

private:
    NookPresentationModel& m_nook;
};

} // namespace plumora
