#pragma once

#include <QString>

#include <optional>

namespace plumora::CompanionFamilies {

// The family of a companion pack, by the pack's exact ID; none for a pack the table does not
// know. Tables keyed on a family (emoji owners, framings) read it here rather than listing every
// pack of a family that ships several.
std::optional<QString> familyID(const QString& packID);

} // namespace plumora::CompanionFamilies
