#include "PlumoraApp/Menu/MenuSurfacePorts.h"

namespace plumora {

// Out of line so each interface's type information lives in one object file.
MenuSurfaceSignInPort::~MenuSurfaceSignInPort() = default;

MenuSurfaceFriendsPort::~MenuSurfaceFriendsPort() = default;

} // namespace plumora
