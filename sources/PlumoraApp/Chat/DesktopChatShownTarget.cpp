#include "PlumoraApp/Chat/DesktopChatShownTarget.h"

namespace plumora {

DesktopChatShownTarget::~DesktopChatShownTarget() = default;

} // namespace plumora
