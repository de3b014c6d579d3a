#pragma once

namespace plumora {

class BrowserAgentSession;
class OverlayLayerRegistry;

namespace BrowserActivityDotLayerRow {

// The browser agent's dot is a layer of the stage, mounted while the session shows activity and
// the stage's chrome is up.
void add(OverlayLayerRegistry& layers, BrowserAgentSession& session);

} // namespace BrowserActivityDotLayerRow

} // namespace plumora
