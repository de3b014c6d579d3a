#include "PlumoraApp/Chat/DesktopChatNookPorts.h"

namespace plumora {

DesktopChatNookNeighbour::~DesktopChatNookNeighbour() = default;

} // namespace plumora
