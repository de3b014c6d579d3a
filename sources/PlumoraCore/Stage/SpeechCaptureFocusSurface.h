#pragma once

namespace plumora {

// The surface on which the user started speaking to the companion.
enum class SpeechCaptureFocusSurface { menu, overlay };

} // namespace plumora
