#pragma once

// The reviewed activity tables of every family and the one entry point that picks the active
// pack's table by its id. Every call builds fresh records: statuses carry the companion's name
// of the moment, and nothing is cached.

#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <map>

namespace plumora::ReviewedBriskoDesktopActivities {

using Descriptors = std::vector<ReviewedBriskoDesktopActivityDescriptor>;

Descriptors reviewedWaddloDesktopActivityDescriptors(CompanionContextCategory category,
                                                     const QString& companionName);
Descriptors reviewedZuvaDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName);
// Clip names begin with `packID`.
Descriptors reviewedPebblePalsDesktopActivityDescriptors(const QString& packID,
                                                         CompanionContextCategory category,
                                                         const QString& companionName);
Descriptors reviewedDogeDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName);
Descriptors reviewedMopwellDesktopActivityDescriptors(CompanionContextCategory category,
                                                      const QString& companionName);
Descriptors reviewedDoruDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName);
Descriptors reviewedSnuggletsDesktopActivityDescriptors(CompanionContextCategory category,
                                                        const QString& companionName);

// The table of the family the pack id belongs to (exact comparison), empty for any other pack
// or none.
Descriptors reviewedBriskoDesktopActivityDescriptors(const std::optional<QString>& packID,
                                                     CompanionContextCategory category,
                                                     const QString& companionName);
// Whether the clip belongs to a reviewed activity of the pack's family in any category; the
// doge family's reserved clips count whatever the pack.
bool isReviewedDesktopActivityAnimationName(const std::optional<QString>& name,
                                            const std::optional<QString>& packID);

// Pack id to the activities that never move to a window venue.
const std::map<QString, QSet<QString>>& sideOnlyDesktopActivityFamilies();
// Pack id to the activities whose hold is never lengthened or scaled.
const std::map<QString, QSet<QString>>& shortHoldDesktopActivityFamilies();

// A phased or loop-only activity held at least 24 s and over a span of at least 10 s; one-shots
// and the selected pack's short-hold activities come back unchanged. Every other field, the
// conversation-interrupt flag included, is copied.
ReviewedBriskoDesktopActivityDescriptor
desktopActivityDurationAdjusted(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                const std::optional<QString>& selectedPackID);

} // namespace plumora::ReviewedBriskoDesktopActivities
