#pragma once

#include "PlumoraApp/Shell/ShellModelParts.h"

namespace plumora {

class AppModel;

// The model's parts as the shell takes them. The program and its tests build the shell over the
// model through this one list, so a part left out here is left out in both. `analytics` and
// `diagnostics` come from start-up, not from the model; either may be null.
ShellModelParts appModelShellParts(AppModel& model, PostHogAnalyticsService* analytics,
                                   PlumoraDiagnosticsStore* diagnostics);

} // namespace plumora
