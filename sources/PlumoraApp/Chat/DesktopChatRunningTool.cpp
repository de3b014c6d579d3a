#include "PlumoraApp/Chat/DesktopChatRunningTool.h"

namespace plumora {

DesktopChatRunningTool::~DesktopChatRunningTool() = default;

} // namespace plumora
