#include "PlumoraApp/Chat/ChatToolMissionRecorder.h"

namespace plumora {

ChatToolMissionRecorder::~ChatToolMissionRecorder() = default;

} // namespace plumora
