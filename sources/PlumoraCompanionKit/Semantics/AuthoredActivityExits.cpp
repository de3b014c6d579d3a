#include "PlumoraCompanionKit/Semantics/AuthoredActivityExits.h"

#include <algorithm>

namespace plumora::AuthoredActivityExits {

std::optional<CompanionPhasedAnimationComponents> phasedAnimationComponents(const QString& name)
{
    if (name.contains(u'/') || name.contains(u"_notch_"))
        return std::nullopt;
    const qsizetype marker = name.lastIndexOf(u"_phase");
    if (marker < 0)
        return std::nullopt;
    const QString stem = name.left(marker);
    const QStringView tail = QStringView(name).mid(marker + 6);
    if (stem.isEmpty() || tail.isEmpty())
        return std::nullopt;
    const QChar digit = tail.front();
    if (digit < u'0' || digit > u'9')
        return std::nullopt;
    const QString lowered = name.toLower();
    for (const char* word : {"jumping", "leaping", "landing", "patting", "picking_up", "walking", "running",
                             "turning", "falling"})
        if (lowered.contains(QLatin1StringView(word)))
            return std::nullopt;
    return CompanionPhasedAnimationComponents{stem, digit.unicode() - u'0'};
}

std::optional<QString>
derivedAuthoredExitAnimationName(const std::vector<QString>& baseCandidates,
                                 const std::function<bool(const QString&)>& packContainsAnimation)
{
    for (const QString& base : baseCandidates) {
        const auto components = phasedAnimationComponents(base);
        if (!components || components->phase == 3)
            continue;
        std::vector<QString> stems{components->stem};
        if (components->stem.contains(u"_0_"))
            stems.push_back(QString(components->stem).replace(QStringLiteral("_0_"), QStringLiteral("_")));
        for (const QString& stem : stems) {
            const QString exit = stem + QStringLiteral("_phase3");
            if (packContainsAnimation(exit))
                return exit;
        }
    }
    return std::nullopt;
}

bool baseShowsAuthoredExit(const std::vector<QString>& baseCandidates)
{
    return std::any_of(baseCandidates.begin(), baseCandidates.end(), [](const QString& base) {
        const auto components = phasedAnimationComponents(base);
        return components && components->phase == 3;
    });
}

} // namespace plumora::AuthoredActivityExits
