#include "PlumoraApp/Creator/Subsystem/CreatorSubsystemParts.h"

#include "PlumoraApp/Menu/Pages/Creator/CreatorPageParts.h"

namespace plumora {

CreatorSubsystemParts::CreatorSubsystemParts(const Needs& needs)
    : studio(std::make_unique<CreatorParts>(needs.studio)),
      page(std::make_unique<CreatorPageParts>(
          CreatorPageParts::Needs{.tab = {.creator = *studio,
                                          .autonomy = needs.studio.autonomy,
                                          .inspector = needs.inspector,
                                          .scene = needs.studio.companionScene},
                                  .menu = needs.studio.menu}))
{
}

CreatorSubsystemParts::~CreatorSubsystemParts() = default;

} // namespace plumora
