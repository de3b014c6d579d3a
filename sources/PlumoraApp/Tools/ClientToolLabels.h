#pragma once

#include <QString>

namespace plumora {

// The chat's tool note for a tool, by exact name; names without their own labels share
// "Working on it…", "✓ did that" and "couldn't do that".
QString clientToolProgressLabel(const QString& toolName);
QString clientToolCompletedLabel(const QString& toolName);
QString clientToolFailedLabel(const QString& toolName);

} // namespace plumora
