#include "PlumoraApp/Developer/Inspector/CompanionInspectorSections.h"

#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace plumora::CompanionInspectorSections {

namespace {

InspectorChipEntry chip(const QString& label, const QString& animation)
{
    return {animation, label, animation};
}

template <typename Variants> InspectorChipGroup singleFamily(const char* title, const Variants& variants)
{
    InspectorChipGroup family{QString::fromLatin1(title), {}};
    for (const auto& variant : variants)
        family.chips.append(chip(variant.name, variant.animation));
    return family;
}

template <typename Variants>
InspectorChipGroup phasedFamily(const char* title, const Variants& variants, const char* first,
                                const char* second, const char* third)
{
    InspectorChipGroup family{QString::fromLatin1(title), {}};
    for (const auto& variant : variants) {
        family.chips.append(chip(variant.name + QLatin1String(first), variant.phase1));
        family.chips.append(chip(variant.name + QLatin1String(second), variant.phase2));
        family.chips.append(chip(variant.name + QLatin1String(third), variant.phase3));
    }
    return family;
}

// Entries may repeat an animation; the key then carries the entry's place.
void keepKeysDistinct(QList<InspectorChipEntry>& chips)
{
    QSet<QString> seen;
    for (int index = 0; index < chips.size(); ++index) {
        if (seen.contains(chips[index].key))
            chips[index].key += u'#' + QString::number(index);
        seen.insert(chips[index].key);
    }
}

void collectTrack(QSet<QString>& names, const CompanionOverlayExpressionTrackManifest& track)
{
    for (const auto* list : {&track.normal, &track.happy, &track.sad, &track.angry})
        for (const auto& entry : *list)
            names.insert(entry.animation);
}

QString truncatedPart(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    // Converting a double outside the integer's range is undefined; hold it at the range's end.
    constexpr double limit = 9223372036854775807.0;
    if (value >= limit)
        return QString::number(std::numeric_limits<qint64>::max());
    if (value <= -limit)
        return QString::number(std::numeric_limits<qint64>::min());
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

std::vector<InspectorChipGroup> animationFamilies(const CompanionAnimationSetManifest& animations)
{
    std::vector<InspectorChipGroup> families;
    families.push_back(singleFamily("Idle", animations.idle));
    families.push_back(singleFamily("Walk", animations.movement.walk));
    families.push_back(singleFamily("Run", animations.movement.run));
    families.push_back(singleFamily("Trot", animations.movement.trot));
    families.push_back(singleFamily("Turn", animations.turn));
    families.push_back(phasedFamily("Sit", animations.sit, " enter", " loop", " exit"));
    families.push_back(phasedFamily("Jump", animations.jump, " takeoff", " air", " land"));
    InspectorChipGroup pickup{QStringLiteral("Pickup"), {}};
    for (const auto& variant : animations.pickup) {
        pickup.chips.append(chip(variant.name + QLatin1String(" up"), variant.up));
        pickup.chips.append(chip(variant.name + QLatin1String(" hold"), variant.idle));
        pickup.chips.append(chip(variant.name + QLatin1String(" fall"), variant.fall));
        pickup.chips.append(chip(variant.name + QLatin1String(" land"), variant.fallDown));
    }
    families.push_back(std::move(pickup));
    for (InspectorChipGroup& family : families)
        keepKeysDistinct(family.chips);
    return families;
}

std::vector<InspectorChipGroup> behaviorFamilies(const CompanionBehaviorManifest& behaviors)
{
    std::vector<InspectorChipGroup> families;
    const std::pair<const char*, const std::vector<QString>*> lists[] = {{"Idle Behaviors", &behaviors.idle},
                                                                         {"Petting", &behaviors.petting},
                                                                         {"Proactive", &behaviors.proactive}};
    for (const auto& [title, names] : lists) {
        if (names->empty())
            continue;
        InspectorChipGroup family{QString::fromLatin1(title), {}};
        for (const QString& name : *names)
            family.chips.append(chip(name, name));
        keepKeysDistinct(family.chips);
        families.push_back(std::move(family));
    }
    return families;
}

QSet<QString> manifestAnimationNames(const CompanionPackManifest& manifest)
{
    QSet<QString> names;
    if (const auto& animations = manifest.animations) {
        for (const auto& variant : animations->idle)
            names.insert(variant.animation);
        for (const auto* list :
             {&animations->movement.walk, &animations->movement.run, &animations->movement.trot})
            for (const auto& variant : *list)
                names.insert(variant.animation);
        for (const auto& variant : animations->turn)
            names.insert(variant.animation);
        for (const auto& variant : animations->sit)
            names.unite({variant.phase1, variant.phase2, variant.phase3});
        for (const auto& variant : animations->jump)
            names.unite({variant.phase1, variant.phase2, variant.phase3});
        for (const auto& variant : animations->pickup)
            names.unite({variant.up, variant.idle, variant.fall, variant.fallDown});
        for (const auto& overlay : animations->overlays) {
            collectTrack(names, overlay.track1Body);
            collectTrack(names, overlay.track2Arms);
            collectTrack(names, overlay.track3SpecialEvent);
            for (const auto* list : {&overlay.track4BodySpin.animations, &overlay.track5Feet.animations})
                for (const auto& entry : *list)
                    names.insert(entry.animation);
        }
    }
    if (const auto& expressions = manifest.expressions)
        names.unite({expressions->happy, expressions->sad, expressions->angry});
    for (const auto* list :
         {&manifest.behaviors.idle, &manifest.behaviors.petting, &manifest.behaviors.proactive})
        for (const QString& name : *list)
            names.insert(name);
    if (const auto& mouth = manifest.mouth)
        for (const auto& shape : mouth->shapes)
            if (!shape.animation.isEmpty())
                names.insert(shape.animation);
    return names;
}

QStringList unmappedSkeletonAnimations(const QStringList& skeleton, const QSet<QString>& named)
{
    std::vector<std::pair<QString, QString>> unmapped; // composed form, name
    QSet<QString> seen;
    for (const QString& name : skeleton) {
        if (named.contains(name) || seen.contains(name))
            continue;
        seen.insert(name);
        unmapped.emplace_back(name.normalized(QString::NormalizationForm_C), name);
    }
    // QString's operator< compares UTF-16 units, which orders supplementary characters wrongly
    // against the upper BMP; compare the code points.
    std::sort(unmapped.begin(), unmapped.end(), [](const auto& left, const auto& right) {
        const QList<uint> a = left.first.toUcs4();
        const QList<uint> b = right.first.toUcs4();
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    });
    QStringList sorted;
    for (const auto& [composed, name] : unmapped)
        sorted.append(name);
    return sorted;
}

QList<InspectorChipEntry> overlayTrackAnimations(const CompanionAnimationOverlayManifest& overlay)
{
    QList<InspectorChipEntry> entries;
    const QString& base = overlay.baseAnimationName;
    const std::pair<const char*, const CompanionOverlayExpressionTrackManifest*> moodTracks[] = {
        {"T1", &overlay.track1Body}, {"T2", &overlay.track2Arms}, {"T3", &overlay.track3SpecialEvent}};
    for (const auto& [trackTag, track] : moodTracks) {
        const std::pair<const char*, const std::vector<CompanionWeightedAnimationManifest>*> moods[] = {
            {"N", &track->normal}, {"H", &track->happy}, {"S", &track->sad}, {"A", &track->angry}};
        for (const auto& [moodTag, list] : moods)
            for (const auto& entry : *list) {
                const QString tags = QLatin1String(trackTag) + u'-' + QLatin1String(moodTag);
                entries.append(
                    {base + u'-' + tags + u'-' + entry.animation,
                     QLatin1String(trackTag) + u':' + QLatin1String(moodTag) + u' ' + entry.animation,
                     entry.animation});
            }
    }
    const std::pair<const char*, const CompanionOverlayFlatTrackManifest*> flatTracks[] = {
        {"T4", &overlay.track4BodySpin}, {"T5", &overlay.track5Feet}};
    for (const auto& [trackTag, track] : flatTracks)
        for (const auto& entry : track->animations)
            entries.append({base + u'-' + QLatin1String(trackTag) + u'-' + entry.animation,
                            QLatin1String(trackTag) + u' ' + entry.animation, entry.animation});
    keepKeysDistinct(entries);
    return entries;
}

QString hitboxText(const CompanionVector2Manifest& size)
{
    return truncatedPart(size.x) + u'x' + truncatedPart(size.y);
}

QString mixSecondsText(double seconds)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    const bool plainWhole = std::isfinite(seconds) && !text.contains(u'.') && !text.contains(u'e');
    if (plainWhole)
        text += QStringLiteral(".0");
    return text + u's';
}

QString voiceIDText(const QString& voiceID)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, voiceID);
    int count = 0;
    qsizetype end = voiceID.size();
    while (graphemes.toNextBoundary() >= 0) {
        if (++count == 12) {
            end = graphemes.position();
            break;
        }
    }
    return voiceID.left(end) + QStringLiteral("...");
}

QList<InspectorInfoRow> packInfoRows(const CompanionPackManifest& manifest,
                                     std::optional<int> skeletonAnimations, int manifestAnimations)
{
    QList<InspectorInfoRow> rows;
    rows.append({QStringLiteral("Pack ID"), manifest.id});
    rows.append({QStringLiteral("Version"), manifest.version});
    QStringList placements;
    for (const CompanionPlacement placement : manifest.placements)
        placements.append(rawValue(placement));
    rows.append({QStringLiteral("Placements"), placements.join(QStringLiteral(", "))});
    if (const auto& display = manifest.display) {
        // QString::asprintf ignores the user's locale: the point stays a point.
        rows.append({QStringLiteral("Scale"), QString::asprintf("%.2f", display->scale)});
        rows.append({QStringLiteral("Hitbox"), hitboxText(display->hitboxSize)});
        rows.append({QStringLiteral("Skin"), display->defaultSkin});
    }
    if (const auto& service = manifest.service) {
        rows.append({QStringLiteral("Voice"), service->voiceReplyEnabled.value_or(false)
                                                  ? QStringLiteral("Enabled")
                                                  : QStringLiteral("Disabled")});
        if (service->voiceID)
            rows.append({QStringLiteral("Voice ID"), voiceIDText(*service->voiceID)});
    }
    if (skeletonAnimations) {
        rows.append({QStringLiteral("Skeleton Anims"), QString::number(*skeletonAnimations)});
        rows.append({QStringLiteral("Manifest Anims"), QString::number(manifestAnimations)});
        if (*skeletonAnimations != manifestAnimations)
            rows.append(
                {QStringLiteral("Unmapped"), QString::number(*skeletonAnimations - manifestAnimations)});
    }
    if (const auto& mixing = manifest.mixing) {
        rows.append({QStringLiteral("Default Mix"), mixSecondsText(mixing->defaultMix)});
        rows.append({QStringLiteral("Mix Entries"), QString::number(qsizetype(mixing->entries.size()))});
    }
    rows.append({QStringLiteral("Personality"), manifest.personality.tone});
    return rows;
}

} // namespace plumora::CompanionInspectorSections
