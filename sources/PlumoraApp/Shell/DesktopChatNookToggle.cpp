#include "PlumoraApp/Shell/DesktopChatNookToggle.h"

#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora {

void toggleDesktopChatNook(DesktopChatNookControls& chat, OverlayHost& overlay)
{
    if (chat.desktopChatExpanded()) {
        chat.dismissDesktopActionMenu(/*preservingChatComposer=*/false);
    } else {
        chat.openDesktopChatComposer();
        overlay.focusOverlayForDesktopInteraction();
        chat.setDesktopChatFocusToken(chat.desktopChatFocusToken() + 1);
    }
    overlay.syncOverlayVisibility();
}

} // namespace plumora
