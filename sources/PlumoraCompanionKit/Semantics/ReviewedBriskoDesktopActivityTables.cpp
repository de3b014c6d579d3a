#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

#include "PlumoraCompanionKit/Semantics/ReviewedDesktopActivityTableRows.h"

#include <algorithm>

namespace plumora {

namespace ReviewedDesktopActivityTables {

namespace {

std::optional<QString> reviewedClipName(const char16_t* name, const QString& clipPrefix)
{
    if (!name)
        return std::nullopt;
    return clipPrefix + QString::fromUtf16(name);
}

std::vector<ReviewedBriskoAnimationOption> reviewedOptions(const std::vector<ReviewedActivityOption>& specs,
                                                           const QString& clipPrefix)
{
    std::vector<ReviewedBriskoAnimationOption> options;
    for (const auto& spec : specs)
        options.push_back({clipPrefix + QString::fromUtf16(spec.animationName), spec.weight});
    return options;
}

} // namespace

std::vector<ReviewedBriskoDesktopActivityDescriptor> build(const ReviewedActivityTable& table,
                                                           CompanionContextCategory category,
                                                           const QString& companionName,
                                                           const QString& clipPrefix)
{
    std::vector<ReviewedBriskoDesktopActivityDescriptor> result;
    const auto row = std::find_if(table.categories.begin(), table.categories.end(), [&](const auto& r) {
        return std::find(r.categories.begin(), r.categories.end(), category) != r.categories.end();
    });
    if (row == table.categories.end())
        return result;
    for (const auto& [familyID, weight] : row->activities) {
        // A named copy: clang 14 cannot capture a structured binding.
        const std::u16string_view wanted(familyID);
        const auto spec = std::find_if(table.activities.begin(), table.activities.end(), [&](const auto& a) {
            return std::u16string_view(a.familyID) == wanted;
        });
        Q_ASSERT(spec != table.activities.end());
        ReviewedBriskoDesktopActivityDescriptor d;
        d.familyID = QString::fromUtf16(spec->familyID);
        d.weight = weight;
        d.emote = QString::fromUtf16(spec->emote);
        d.status = companionName + QString::fromUtf16(spec->statusAfterName);
        d.phase1 = reviewedClipName(spec->phase1, clipPrefix);
        d.phase2Loops = reviewedOptions(spec->phase2Loops, clipPrefix);
        d.phase2Variations = reviewedOptions(spec->phase2Variations, clipPrefix);
        d.phase3 = reviewedClipName(spec->phase3, clipPrefix);
        d.oneShotAnimationName = reviewedClipName(spec->oneShotAnimationName, clipPrefix);
        d.holdRange = spec->holdRange;
        d.phase2GapRange = spec->phase2GapRange;
        d.phase2VariationChance = spec->phase2VariationChance;
        d.interruptsForConversationReply = spec->interruptsForConversationReply;
        result.push_back(std::move(d));
    }
    return result;
}

} // namespace ReviewedDesktopActivityTables

namespace ReviewedBriskoDesktopActivities {

namespace Tables = ReviewedDesktopActivityTables;

Descriptors reviewedWaddloDesktopActivityDescriptors(CompanionContextCategory category,
                                                     const QString& companionName)
{
    return Tables::build(Tables::waddloTable(), category, companionName);
}

Descriptors reviewedZuvaDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName)
{
    return Tables::build(Tables::zuvaTable(), category, companionName);
}

Descriptors reviewedPebblePalsDesktopActivityDescriptors(const QString& packID,
                                                         CompanionContextCategory category,
                                                         const QString& companionName)
{
    return Tables::build(Tables::pebblePalsTable(), category, companionName, packID);
}

Descriptors reviewedDogeDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName)
{
    return Tables::build(Tables::dogeTable(), category, companionName);
}

Descriptors reviewedMopwellDesktopActivityDescriptors(CompanionContextCategory category,
                                                      const QString& companionName)
{
    return Tables::build(Tables::mopwellTable(), category, companionName);
}

Descriptors reviewedDoruDesktopActivityDescriptors(CompanionContextCategory category,
                                                   const QString& companionName)
{
    return Tables::build(Tables::doruTable(), category, companionName);
}

Descriptors reviewedSnuggletsDesktopActivityDescriptors(CompanionContextCategory category,
                                                        const QString& companionName)
{
    return Tables::build(Tables::snuggletsTable(), category, companionName);
}

Descriptors reviewedBriskoDesktopActivityDescriptors(const std::optional<QString>& packID,
                                                     CompanionContextCategory category,
                                                     const QString& companionName)
{
    if (!packID)
        return {};
    const QString& id = *packID;
    if (id == u"doge")
        return reviewedDogeDesktopActivityDescriptors(category, companionName);
    if (id == u"waddlo_penguin" || id == u"waddlo_zubbo")
        return reviewedWaddloDesktopActivityDescriptors(category, companionName);
    if (id == u"zuva" || id == u"dizo")
        return reviewedZuvaDesktopActivityDescriptors(category, companionName);
    if (id == u"mopwell")
        return reviewedMopwellDesktopActivityDescriptors(category, companionName);
    if (id == u"doru")
        return reviewedDoruDesktopActivityDescriptors(category, companionName);
    if (pebblePalsPackIDs().contains(id))
        return reviewedPebblePalsDesktopActivityDescriptors(id, category, companionName);
    if (snuggletsPackIDs().contains(id))
        return reviewedSnuggletsDesktopActivityDescriptors(category, companionName);
    return {};
}

bool isReviewedDesktopActivityAnimationName(const std::optional<QString>& name,
                                            const std::optional<QString>& packID)
{
    if (!name || name->isEmpty())
        return false;
    if (isRestrictedDogeSemanticActivityAnimationName(*name))
        return true;
    // The names do not depend on the companion's name, so any will do.
    for (auto category : allCases<CompanionContextCategory>) {
        for (const auto& descriptor : reviewedBriskoDesktopActivityDescriptors(packID, category, QString())) {
            const auto names = descriptor.allAnimationNames();
            if (std::find(names.begin(), names.end(), *name) != names.end())
                return true;
        }
    }
    return false;
}

const std::map<QString, QSet<QString>>& sideOnlyDesktopActivityFamilies()
{
    static const std::map<QString, QSet<QString>> families = [] {
        const QSet<QString> zuva{QStringLiteral("reading"), QStringLiteral("working")};
        const QSet<QString> snugglets{QStringLiteral("drawing"), QStringLiteral("playing")};
        return std::map<QString, QSet<QString>>{
            {QStringLiteral("zuva"), zuva},
            {QStringLiteral("dizo"), zuva},
            {QStringLiteral("mopwell"), {QStringLiteral("reading"), QStringLiteral("playing")}},
            {QStringLiteral("hoppa_loppa"), snugglets},
            {QStringLiteral("zorbel"), snugglets},
            {QStringLiteral("pellow"), snugglets},
            {QStringLiteral("jix"), snugglets},
            {QStringLiteral("doru"), {QStringLiteral("reading"), QStringLiteral("videogame")}}};
    }();
    return families;
}

const std::map<QString, QSet<QString>>& shortHoldDesktopActivityFamilies()
{
    static const std::map<QString, QSet<QString>> families{
        {QStringLiteral("doge"), {QStringLiteral("digging")}}};
    return families;
}

ReviewedBriskoDesktopActivityDescriptor
desktopActivityDurationAdjusted(const ReviewedBriskoDesktopActivityDescriptor& d,
                                const std::optional<QString>& selectedPackID)
{
    if (!d.phase1 && d.phase2Loops.empty() && !d.phase3)
        return d;
    if (selectedPackID) {
        const auto& shortHold = shortHoldDesktopActivityFamilies();
        const auto found = shortHold.find(*selectedPackID);
        if (found != shortHold.end() && found->second.contains(d.familyID))
            return d;
    }
    const double lower = std::max(24.0, d.holdRange.lower);
    const double upper = d.holdRange.upper <= lower + 10 ? lower + 10 : d.holdRange.upper;
    ReviewedBriskoDesktopActivityDescriptor adjusted = d;
    adjusted.holdRange = {lower, upper};
    return adjusted;
}

} // namespace ReviewedBriskoDesktopActivities

} // namespace plumora
