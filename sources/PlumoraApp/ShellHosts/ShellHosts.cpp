#include "PlumoraApp/ShellHosts/ApplicationModelLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopCameraLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraApp/ShellHosts/IncomingLinkConsumer.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/ShellHosts/PendingChatAppends.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"

namespace plumora {

// Out of line so each interface's type information lives in one object file.
OverlayHost::~OverlayHost() = default;
MenuPanelHost::~MenuPanelHost() = default;
DesktopOverlayModel::~DesktopOverlayModel() = default;
MenuPanelModel::~MenuPanelModel() = default;
MenuSurfaceHost::~MenuSurfaceHost() = default;
DesktopChatNookControls::~DesktopChatNookControls() = default;
ApplicationModelLifecycle::~ApplicationModelLifecycle() = default;
DesktopInteractionLifecycle::~DesktopInteractionLifecycle() = default;
DesktopCameraLifecycle::~DesktopCameraLifecycle() = default;
IncomingLinkConsumer::~IncomingLinkConsumer() = default;
PendingChatAppends::~PendingChatAppends() = default;
ScreensaverRestHandler::~ScreensaverRestHandler() = default;

} // namespace plumora
