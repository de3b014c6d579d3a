#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora::CompanionFamilies {

// The family of a companion pack, by the pack's exact ID; none for a pack the table does not
// know. Tables keyed on a family (emoji owners, framings) read it here rather than listing every
// pack of a family that ships several.
std::optional<QString> familyID(const QString& packID);
// The packs of a family, in the family's order; empty for a family the table does not know.
QStringList packIDs(const QString& familyID);

// The Snugglets: the four characters, then "mopwell".
inline const QString snuggletsFamilyID = QStringLiteral("snugglets");
inline const QString mopwellPackID = QStringLiteral("mopwell");
// The Pebble Pals: three characters, each with its own onboarding script.
inline const QString pebblePalsFamilyID = QStringLiteral("pebblepals");

} // namespace plumora::CompanionFamilies
