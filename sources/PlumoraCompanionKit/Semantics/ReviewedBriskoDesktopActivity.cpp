#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace plumora {

std::vector<QString> ReviewedBriskoDesktopActivityDescriptor::restingLoopAnimationNames() const
{
    std::vector<QString> names;
    if (phase1)
        names.push_back(*phase1);
    for (const auto& option : phase2Loops)
        names.push_back(option.animationName);
    for (const auto& option : phase2Variations)
        names.push_back(option.animationName);
    return names;
}

std::vector<QString> ReviewedBriskoDesktopActivityDescriptor::allAnimationNames() const
{
    std::vector<QString> names = restingLoopAnimationNames();
    if (phase3)
        names.push_back(*phase3);
    if (oneShotAnimationName)
        names.push_back(*oneShotAnimationName);
    return names;
}

namespace ReviewedBriskoDesktopActivities {

namespace {

bool matchesReservedClip(const QString& name, std::initializer_list<const char*> exact,
                         std::initializer_list<const char*> prefixes)
{
    return std::any_of(exact.begin(), exact.end(),
                       [&](const char* e) { return name == QLatin1StringView(e); }) ||
           std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* p) { return name.startsWith(QLatin1StringView(p)); });
}

} // namespace

const QSet<QString>& pebblePalsPackIDs()
{
    // The three the app ships (each with a room of its own) beside the family's first three.
    static const QSet<QString> ids{QStringLiteral("fennick"), QStringLiteral("wuzzle"),
                                   QStringLiteral("drimble"), QStringLiteral("vavad"),
                                   QStringLiteral("wrenlo"),  QStringLiteral("quillet")};
    return ids;
}

const QSet<QString>& snuggletsPackIDs()
{
    static const QSet<QString> ids{QStringLiteral("hoppa_loppa"), QStringLiteral("zorbel"),
                                   QStringLiteral("pellow"), QStringLiteral("jix")};
    return ids;
}

bool isRestrictedDogeSemanticActivityAnimationName(const QString& name)
{
    return matchesReservedClip(name, {"doge_chef_A", "doge_gives_paw_A", "doge_happy_jump_A"},
                               {"doge_bed_A_", "doge_digging_A_", "doge_napping_A_", "doge_playing_A_",
                                "doge_popcorn_A_", "doge_relaxing_A_", "doge_working_A_"});
}

bool isRestrictedWaddloSemanticActivityAnimationName(const QString& name)
{
    return matchesReservedClip(
        name, {"waddlo_backflip_A", "waddlo_dancing_A", "waddlo_dancing_B", "waddlo_spin_A"},
        {"waddlo_couch_sitting_A_", "waddlo_drinking_A_", "waddlo_eating_A_", "waddlo_eating_B_",
         "waddlo_fishing_A_", "waddlo_napping_A_", "waddlo_popcorn_A_", "waddlo_pose_", "waddlo_reading_A_",
         "waddlo_relaxing_A_", "waddlo_scrolling_A_", "waddlo_sleeping_A_", "waddlo_sliding_A_"});
}

bool isRestrictedDoruSemanticActivityAnimationName(const QString& name)
{
    return matchesReservedClip(
        name, {},
        {"doru_reading_A_", "doru_videogame_A_", "doru_napping_A_", "doru_sleeping_A_", "doru_popcorn_A_"});
}

bool isRestrictedSnuggletsSemanticActivityAnimationName(const QString& name)
{
    return matchesReservedClip(name, {},
                               {"snugglets_drawing_A_", "snugglets_playing_A_", "snugglets_napping_A_",
                                "snugglets_sleeping_A_", "snugglets_sleeping_B_", "snugglets_eating_A_",
                                "snugglets_eating_B_"});
}

bool isRestrictedPebblePalsSemanticActivityAnimationName(const QString& name, const QString& packID)
{
    if (name.contains(u"peeking", Qt::CaseInsensitive))
        return true;
    for (const char* word : {"reading", "writing", "napping", "sleeping", "popcorn", "eating", "snacking",
                             "scrolling", "fishing", "music"}) {
        if (name.startsWith(packID + u'_' + QLatin1StringView(word) + QStringLiteral("_A_")))
            return true;
    }
    return false;
}

} // namespace ReviewedBriskoDesktopActivities

} // namespace plumora
