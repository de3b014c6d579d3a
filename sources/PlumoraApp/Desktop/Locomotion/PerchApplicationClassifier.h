#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Which programs a perched companion treats specially: it dances on a music player's window and
// never takes a hobby there, and a drop on a browser's window counts for the browser mission.
// An application is known by its identity (the platform's desktop-file id; the other platforms'
// bundle identifiers are kept beside them) or by tokens of its name.
namespace PerchApplicationClassifier {

bool isMusicApplication(const std::optional<QString>& identity, const std::optional<QString>& name);
bool isBrowserApplication(const std::optional<QString>& identity, const std::optional<QString>& name);

} // namespace PerchApplicationClassifier

} // namespace plumora
