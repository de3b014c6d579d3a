#pragma once

#include <QString>

#include <map>
#include <optional>

namespace plumora {

class CompanionPack;

// A pack's "event" sounds as files: the manifest's static audio records of type "event", each
// naming the event (its identifier) and a file inside the pack folder. Files are found only
// through the pack, so a name that leaves the pack folder finds nothing.
namespace PackEventAudioResolver {

// The first record for `identifier` whose file exists; nothing when none does.
std::optional<QString> resolve(const QString& identifier, const CompanionPack* pack);
// Every identifier with an existing file; a later record replaces an earlier one of the same
// identifier.
std::map<QString, QString> resolvedMap(const CompanionPack* pack);

} // namespace PackEventAudioResolver

} // namespace plumora
