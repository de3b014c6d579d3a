#pragma once

#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// Where a line the companion speaks is shown.
enum class CompanionSpeechSurface { desktopConversation, desktopStagedLine, desktopThought, notchPresence };

} // namespace plumora
