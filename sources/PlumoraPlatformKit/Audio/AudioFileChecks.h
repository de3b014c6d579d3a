#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <optional>

namespace plumora {

// Why a sound file cannot even be handed to a decoder (missing, not a file, empty, unreadable);
// nothing when it may be tried.
std::optional<IoError> soundFileProblem(const QString& path);

} // namespace plumora
