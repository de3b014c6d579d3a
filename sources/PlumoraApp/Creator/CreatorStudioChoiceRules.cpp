#include "PlumoraApp/Creator/CreatorStudioChoiceRules.h"

#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace plumora::CreatorStudioChoiceRules {

namespace {

constexpr int kWindowTitleCharacters = 26;

const std::array<const char*, 9> kEmotionKeywords{"happy",  "sad",     "angry",   "tired", "laughing",
                                                  "crying", "dancing", "excited", "idle"};

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&text](const char* word) { return text.contains(QLatin1String(word)); });
}

// The first `count` user-perceived characters, and whether anything was cut.
std::pair<QString, bool> leadingCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int taken = 0;
    while (taken < count && finder.toNextBoundary() != -1)
        ++taken;
    const qsizetype end = finder.position() < 0 ? text.size() : finder.position();
    return {text.left(end), end < text.size()};
}

QString label(const QString& clip, const std::optional<QString>& packID)
{
    return CompanionInspectorAnimationLabelFormatter::displayLabel(clip, packID);
}

} // namespace

std::vector<CreatorGagEvent> offeredGagEvents()
{
    return CreatorStudioValues::allGagEvents();
}

bool keepsAnimationChoice(const QString& animationName)
{
    static const QRegularExpression numberedPart(QStringLiteral("_[0-9]_"));
    const QString lower = animationName.toLower();
    if (lower.contains(QLatin1String("_phase")) || lower.endsWith(QLatin1String("_loop")))
        return false;
    if (containsAny(lower, {"mouth", "emoji", "expression"}))
        return false;
    if (numberedPart.match(lower).hasMatch())
        return false;
    if (containsAny(lower, {"onboarding", "backup"}))
        return false;
    return std::any_of(kEmotionKeywords.begin(), kEmotionKeywords.end(),
                       [&lower](const char* word) { return lower.contains(QLatin1String(word)); });
}

bool isGagOwnedSpecialEventClip(const QString& animationName)
{
    const QString lower = animationName.toLower();
    return lower.contains(QLatin1String("vacuum_suck")) || lower.contains(QLatin1String("siren"));
}

QString windowChoiceTitle(const WindowSnapTarget& target, const WalkablePlatform& platform,
                          double stageHeight)
{
    QString title = target.ownerApplicationName.value_or(QStringLiteral("Window"));
    if (target.ownerWindowTitle && !target.ownerWindowTitle->isEmpty()) {
        auto [shown, cut] = leadingCharacters(*target.ownerWindowTitle, kWindowTitleCharacters);
        if (cut)
            shown += QStringLiteral("…");
        title += QStringLiteral(" — ") + shown;
    }
    const double middle = (platform.leadingEdgeProgress + platform.trailingEdgeProgress) * 0.5;
    const QString horizontal = middle > 0.66   ? QStringLiteral("right")
                               : middle < 0.34 ? QStringLiteral("left")
                                               : QStringLiteral("center");
    const QString vertical = stageHeight > 0 && platform.height / stageHeight >= 0.45
                                 ? QStringLiteral("upper")
                                 : QStringLiteral("lower");
    title += QStringLiteral(" · ") + vertical + QLatin1Char(' ') + horizontal;
    if (target.isFrontmost)
        title += QStringLiteral(" (active)");
    return title;
}

ReviewedBriskoDesktopActivityDescriptor
synthesizedSittingDescriptor(const CompanionThreePhaseAnimationVariantManifest& sit,
                             const QString& companionName)
{
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    descriptor.familyID = QStringLiteral("sitting");
    descriptor.weight = 1.0;
    descriptor.emote = QStringLiteral("cozy");
    descriptor.status = companionName + QStringLiteral(" sat down");
    descriptor.phase1 = sit.phase1;
    descriptor.phase2Loops = {{sit.phase2, 1.0}};
    descriptor.phase3 = sit.phase3;
    descriptor.holdRange = {20.0, 40.0};
    descriptor.phase2GapRange = {4.0, 9.0};
    return descriptor;
}

std::optional<ReviewedBriskoDesktopActivityDescriptor>
synthesizedSleepingDescriptor(const QSet<QString>& animationNames, const QString& companionName)
{
    std::optional<QString> loop;
    for (const QString& name : animationNames) {
        const QString lower = name.toLower();
        if (lower.contains(QLatin1String("sleeping")) && lower.contains(QLatin1String("phase2")) &&
            lower.endsWith(QLatin1String("_loop")) && (!loop || name < *loop))
            loop = name;
    }
    if (!loop)
        return std::nullopt;
    // Only the smallest candidate is tried, and its marker must be written exactly so.
    QString phase1 = *loop;
    phase1.replace(QLatin1String("phase2_loop"), QLatin1String("phase1"));
    QString phase3 = *loop;
    phase3.replace(QLatin1String("phase2_loop"), QLatin1String("phase3"));
    if (phase1 == *loop || !animationNames.contains(phase1) || !animationNames.contains(phase3))
        return std::nullopt;

    ReviewedBriskoDesktopActivityDescriptor descriptor;
    descriptor.familyID = QStringLiteral("sleeping");
    descriptor.weight = 1.0;
    descriptor.emote = QStringLiteral("cozy");
    descriptor.status = companionName + QStringLiteral(" konked out for a bit");
    descriptor.phase1 = phase1;
    descriptor.phase2Loops = {{*loop, 1.0}};
    descriptor.phase3 = phase3;
    descriptor.holdRange = {26.0, 44.0};
    descriptor.phase2GapRange = {6.0, 9.0};
    return descriptor;
}

QString queueEntryTitle(const CreatorQueueEntry& entry, const std::optional<QString>& packID)
{
    using Entry = CreatorQueueEntry;
    namespace V = CreatorStudioValues;
    return std::visit(
        [&packID](const auto& kind) -> QString {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, Entry::Animation>) {
                return label(kind.name, packID);
            } else if constexpr (std::is_same_v<K, Entry::Event>) {
                return label(kind.clip, packID) + QStringLiteral(" (event)");
            } else if constexpr (std::is_same_v<K, Entry::Activity>) {
                return V::activityDisplayLabel(kind.familyID) + QStringLiteral(" (activity)");
            } else if constexpr (std::is_same_v<K, Entry::Move>) {
                // std::round takes halves away from zero.
                const auto percent = static_cast<long long>(std::round(kind.distance * 100.0));
                return V::title(kind.style) + QLatin1Char(' ') + V::rawValue(kind.direction) +
                       QLatin1Char(' ') + QString::number(percent) + QStringLiteral("% (move)");
            } else {
                return V::title(kind.style) + QStringLiteral(" onto ") + kind.targetTitle;
            }
        },
        entry.kind);
}

} // namespace plumora::CreatorStudioChoiceRules
