#include "PlumoraApp/Shell/AppModelShellParts.h"

#include "PlumoraApp/AppModel/AppModelParts.h"

namespace plumora {

ShellModelParts appModelShellParts(AppModel& model, PostHogAnalyticsService* analytics,
                                   PlumoraDiagnosticsStore* diagnostics)
{
    return {.model = &model.lifecycle(),
            .analytics = analytics,
            .interaction = model.desktopInteraction(),
            .autonomy = model.desktopAutonomyParts().autonomy.get(),
            .chat = model.chatParts().chatSession.get(),
            .links = model.account(),
            .diagnostics = diagnostics,
            .overlay = &(*model.desktopPlacementParts().desktopOverlay),
            .menu = model.menu(),
            .menuView = {.menu = model.menu(),
                         .scaffold = model.menuScaffold(),
                         .releaseNotes = model.menuReleaseNotes(),
                         .header = model.menuHeader(),
                         .access = model.access(),
                         .status = model.status()},
            .placement = model.placement(),
            .companions = model.companionActivation()};
}

} // namespace plumora
