#pragma once

namespace plumora {

class DesktopChatNookControls;
class OverlayHost;

// Opens the desktop chat when it is closed (with the overlay focused and the chat taking the
// keyboard), or closes it when open; either way the overlay's visibility follows. What the
// shell's OverlayHost::toggleDesktopChatNook does, for the Alt double tap and the menu panel's
// chat nook button alike.
void toggleDesktopChatNook(DesktopChatNookControls& chat, OverlayHost& overlay);

} // namespace plumora
