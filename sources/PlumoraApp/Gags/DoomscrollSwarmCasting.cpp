#include "PlumoraApp/Gags/DoomscrollSwarmCasting.h"

#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>

namespace plumora::DoomscrollSwarmCasting {

namespace {

struct CastRow
{
    double floorFraction;
    double levelFraction; // for a backflipper; walkers stand on the floor
    double scale;
};

constexpr std::array<CastRow, castSize> kCast{{{0.1, 0.0, 0.96},
                                               {0.82, 0.55, 0.82},
                                               {0.45, 0.5, 0.9},
                                               {0.9, 0.0, 1.02},
                                               {0.2, 0.62, 0.86},
                                               {0.55, 0.55, 0.94},
                                               {0.3, 0.72, 0.88},
                                               {0.7, 0.78, 0.92}}};
constexpr double kEntryStep = 0.35;
constexpr double kExitStep = 0.22;
constexpr double kWalkEntrance = 2.4;
constexpr double kBackflipEntrance = 1.8;
constexpr double kExitTravel = 2.6;

const QStringList& feedSites()
{
    static const QStringList sites{QStringLiteral("x.com"), QStringLiteral("twitter.com"),
                                   QStringLiteral("youtube.com"), QStringLiteral("tiktok.com"),
                                   QStringLiteral("instagram.com")};
    return sites;
}

const QStringList& titleKeywords()
{
    static const QStringList words{QStringLiteral("youtube"), QStringLiteral("tiktok"),
                                   QStringLiteral("instagram")};
    return words;
}

const QSet<QString>& idleCycleVariantNames()
{
    static const QSet<QString> names{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    return names;
}

bool has(const NativeSpineScene& scene, const QString& name)
{
    return scene.containsAnimation(name);
}

std::optional<QString> firstHad(const std::vector<CompanionMovementVariantManifest>& variants,
                                const NativeSpineScene& scene)
{
    for (const auto& variant : variants)
        if (has(scene, variant.animation))
            return variant.animation;
    return std::nullopt;
}

bool isWalker(int id)
{
    return std::find(std::begin(walkerIndices), std::end(walkerIndices), id) != std::end(walkerIndices);
}

QStringList preLoopOf(const LoopChoice& choice)
{
    return choice.preLoop ? QStringList{*choice.preLoop} : QStringList{};
}

} // namespace

bool hostIsDoomscroll(const QString& host)
{
    for (const QString& site : feedSites())
        if (host == site || host.endsWith(QLatin1Char('.') + site))
            return true;
    return false;
}

bool isDoomscroll(const ContextSnapshot& snapshot)
{
    if (snapshot.browserTabs.empty())
        return false;
    const auto active = std::find_if(snapshot.browserTabs.begin(), snapshot.browserTabs.end(),
                                     [](const BrowserTabSnapshot& tab) { return tab.isActive; });
    const BrowserTabSnapshot& tab =
        active != snapshot.browserTabs.end() ? *active : snapshot.browserTabs.front();
    if (tab.urlString) {
        const QUrl url(*tab.urlString);
        if (url.isValid() && !url.host().isEmpty() && hostIsDoomscroll(url.host().toLower()))
            return true;
    }
    const QString text =
        (tab.title + QLatin1Char(' ') + snapshot.frontmostWindowTitle.value_or(QString())).toLower();
    return std::any_of(titleKeywords().begin(), titleKeywords().end(),
                       [&text](const QString& word) { return text.contains(word); });
}

QStringList backflipClips(const CompanionPack& pack, const NativeSpineScene* scene)
{
    QStringList clips;
    const auto& animations = pack.animations();
    if (!scene || !animations || !animations->swarmIntros)
        return clips;
    for (const auto& intro : *animations->swarmIntros)
        if (has(*scene, intro.animation) && !clips.contains(intro.animation))
            clips.append(intro.animation);
    // Clip names are identifiers: plain code-unit order, not the user's collation.
    std::sort(clips.begin(), clips.end());
    return clips;
}

std::optional<QString> walkClip(const CompanionPack& pack, const NativeSpineScene* scene)
{
    if (!scene || !pack.animations())
        return std::nullopt;
    return firstHad(pack.animations()->movement.walk, *scene);
}

std::optional<QString> runOffClip(const CompanionPack& pack, const NativeSpineScene* scene)
{
    if (!scene || !pack.animations())
        return std::nullopt;
    if (auto run = firstHad(pack.animations()->movement.run, *scene))
        return run;
    return firstHad(pack.animations()->movement.walk, *scene);
}

std::optional<QString> waveClip(const NativeSpineScene* scene)
{
    if (!scene)
        return std::nullopt;
    for (const QString& name : scene->runtimeAnimationNames())
        if (name.toLower().contains(QStringLiteral("wave")) ||
            name.toLower().contains(QStringLiteral("waving")))
            return name;
    return std::nullopt;
}

std::optional<QString> happyClip(const CompanionPack& pack, const NativeSpineScene* scene)
{
    if (!scene || !pack.animations())
        return std::nullopt;
    for (const auto& variant : pack.animations()->pickup)
        if (variant.reactions)
            for (const QString& name : *variant.reactions)
                if (name.toLower().contains(QStringLiteral("happy")) && has(*scene, name))
                    return name;
    return std::nullopt;
}

std::vector<LoopChoice> scubaChoices(const NativeSpineScene* scene)
{
    std::vector<LoopChoice> choices;
    if (!scene)
        return choices;
    // The runtime names come sorted already.
    for (const QString& name : scene->runtimeAnimationNames())
        if (name.toLower().contains(QStringLiteral("scuba")))
            choices.push_back({std::nullopt, name, {}});
    return choices;
}

QStringList idleCycle(const CompanionPack& pack, const NativeSpineScene& scene)
{
    QStringList cycle;
    if (!pack.animations())
        return cycle;
    for (const auto& variant : pack.animations()->idle)
        if (idleCycleVariantNames().contains(variant.name) && has(scene, variant.animation))
            cycle.append(variant.animation);
    return cycle;
}

std::vector<LoopChoice> loopChoices(const CompanionPack& pack, const NativeSpineScene* scene)
{
    std::vector<LoopChoice> choices;
    if (!scene || !pack.animations())
        return choices;
    const CompanionAnimationSetManifest& animations = *pack.animations();
    for (const QString& dance : DesktopGagPolicy::danceClips(&pack, scene))
        choices.push_back({std::nullopt, dance, {}});
    for (const auto& sit : animations.sit)
        choices.push_back(
            {has(*scene, sit.phase1) ? std::optional<QString>(sit.phase1) : std::nullopt, sit.phase2, {}});
    if (const QStringList cycle = idleCycle(pack, *scene); !cycle.isEmpty())
        choices.push_back({std::nullopt, cycle.front(), cycle});
    else
        for (const auto& idle : animations.idle)
            choices.push_back({std::nullopt, idle.animation, {}});

    std::vector<LoopChoice> kept;
    QSet<QString> seen;
    for (LoopChoice& choice : choices) {
        if (!has(*scene, choice.loop) || seen.contains(choice.loop))
            continue;
        seen.insert(choice.loop);
        kept.push_back(std::move(choice));
    }
    return kept;
}

std::optional<LoopChoice> runtimePhaseChoice(const QString& keyword, const QString& loopSuffix,
                                             const NativeSpineScene* scene)
{
    if (!scene)
        return std::nullopt;
    const QStringList names = scene->runtimeAnimationNames();
    const auto first = [&](const QString& suffix) -> std::optional<QString> {
        for (const QString& name : names) {
            const QString lower = name.toLower();
            if (lower.contains(keyword) && !lower.contains(QStringLiteral("notch")) && lower.endsWith(suffix))
                return name;
        }
        return std::nullopt;
    };
    const std::optional<QString> loop = first(loopSuffix);
    if (!loop)
        return std::nullopt;
    return LoopChoice{first(QStringLiteral("phase1")), *loop, {}};
}

std::vector<Member> buildMembers(const QStringList& backflipClips, const std::vector<LoopChoice>& loopChoices,
                                 const std::optional<QString>& walkClip,
                                 const std::optional<QString>& waveClip,
                                 const std::optional<QString>& happyClip,
                                 const std::optional<LoopChoice>& videogameChoice,
                                 const std::vector<LoopChoice>& scubaChoices)
{
    std::vector<Member> members;
    const auto withCycle = std::find_if(loopChoices.begin(), loopChoices.end(),
                                        [](const LoopChoice& choice) { return !choice.idleCycle.isEmpty(); });
    for (int m = 0; m < castSize; ++m) {
        Member member;
        member.id = m;
        const bool walks = isWalker(m) && walkClip;
        member.entryStyle = walks ? Member::EntryStyle::walk : Member::EntryStyle::backflip;
        member.introClip = walks ? *walkClip : backflipClips.at(m % backflipClips.size());

        if (!loopChoices.empty()) {
            const LoopChoice& base = loopChoices[std::size_t(m) % loopChoices.size()];
            member.preLoopClips = preLoopOf(base);
            member.loopClip = base.loop;
            member.idleCycle = base.idleCycle;
        } else {
            member.loopClip = member.introClip;
        }

        if (m == 2 && waveClip && !member.idleCycle.isEmpty()) {
            member.preLoopClips = {*waveClip};
        } else if (m == 5 && videogameChoice) {
            member.preLoopClips = preLoopOf(*videogameChoice);
            member.loopClip = videogameChoice->loop;
            member.idleCycle = videogameChoice->idleCycle;
        } else if (m == 7 && withCycle != loopChoices.end()) {
            member.loopClip = withCycle->loop;
            member.idleCycle = withCycle->idleCycle;
            member.preLoopClips.clear();
            if (waveClip)
                member.preLoopClips.append(*waveClip);
            if (happyClip)
                member.preLoopClips.append(*happyClip);
        }

        if (!scubaChoices.empty()) {
            const LoopChoice& scuba = scubaChoices[std::size_t(m) % scubaChoices.size()];
            member.preLoopClips.clear();
            member.loopClip = scuba.loop;
            member.idleCycle = scuba.idleCycle;
        }

        member.idleCycle = rotated(member.idleCycle, m);
        const CastRow& row = kCast[std::size_t(m)];
        member.floorFraction = row.floorFraction;
        member.levelFraction = walks ? 0 : row.levelFraction;
        member.scale = row.scale;
        member.entersFromLeft = m % 2 == 0;
        member.entryDelay = m * kEntryStep;
        member.exitDelay = m * kExitStep;
        members.push_back(std::move(member));
    }
    return members;
}

QStringList rotated(const QStringList& list, int offset)
{
    if (list.size() < 2)
        return list;
    const int r = ((offset % int(list.size())) + int(list.size())) % int(list.size());
    return list.mid(r) + list.mid(0, r);
}

double lastEntrance(const std::vector<Member>& members)
{
    if (members.empty())
        return kBackflipEntrance;
    double last = 0;
    for (const Member& member : members)
        last = std::max(last, member.entryDelay + (member.entryStyle == Member::EntryStyle::walk
                                                       ? kWalkEntrance
                                                       : kBackflipEntrance));
    return last;
}

double exitWindow(const std::vector<Member>& members)
{
    double latest = 0;
    for (const Member& member : members)
        latest = std::max(latest, member.exitDelay);
    return latest + kExitTravel;
}

} // namespace plumora::DoomscrollSwarmCasting
