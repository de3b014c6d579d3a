#include "PlumoraApp/Menu/MenuHeaderHost.h"

namespace plumora {

MenuHeaderHost::~MenuHeaderHost() = default;

} // namespace plumora
