#include "PlumoraApp/Desktop/Stage/DesktopNookNeighbour.h"

#include "PlumoraApp/Nook/NookPresentationModel.h"

namespace plumora {

void DesktopNookNeighbour::tearDownNookHover()
{
    m_nook.tearDownNookHover();
}

void DesktopNookNeighbour::collapseNookAndPendingEntry()
{
    m_nook.setNookExpanded(false);
    m_nook.setPendingNookEntryPlayback(false);
    m_nook.setPendingNookEditEntry(false);
}

} // namespace plumora
