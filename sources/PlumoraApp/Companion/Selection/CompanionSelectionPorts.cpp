#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"

namespace plumora {

CompanionTranscriptSource::~CompanionTranscriptSource() = default;

} // namespace plumora
