#include "PlumoraApp/Gags/DoomscrollSwarmLayerModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

namespace {
using Member = DoomscrollSwarmCasting::Member;

// Not a coroutine itself: GCC 12 destroys a lambda temporary twice inside co_await.
QCoro::Task<DoomscrollSwarmBuild> buildOnWorker(const CompanionPack& pack, const std::vector<Member>& members,
                                                const QString& skin)
{
    return runOnWorker(
        [pack, members, skin] { return DoomscrollSwarmLayerModel::build(pack, members, skin); });
}
} // namespace

DoomscrollSwarmLayerModel::DoomscrollSwarmLayerModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    // A new run, or the end of one, forgets the clones of the last.
    connect(&parts.session, &DoomscrollSwarmSession::swarmingChanged, this, [this] {
        ++m_ticket;
        m_attempted = false;
        clear();
    });
}

DoomscrollSwarmLayerModel::~DoomscrollSwarmLayerModel()
{
    m_build.cancel();
}

DoomscrollSwarmBuild DoomscrollSwarmLayerModel::build(const CompanionPack& pack,
                                                      const std::vector<Member>& members, const QString& skin)
{
    DoomscrollSwarmBuild built;
    try {
        built.skeleton = NativeSpineSharedSkeleton::load(pack, {});
    } catch (const std::exception&) {
        return {};
    }
    if (!built.skeleton)
        return {};
    for (const Member& member : members) {
        std::shared_ptr<NativeSpineScene> scene = built.skeleton->makeScene(skin, {}, {}, member.introClip);
        if (!scene)
            continue;
        for (const QStringList& clips : {member.preLoopClips, member.idleCycle})
            for (const QString& clip : clips)
                if (!built.clipDurations.contains(clip))
                    built.clipDurations.insert(clip, scene->duration(clip));
        built.scenes.insert(member.id, std::move(scene));
    }
    return built;
}

void DoomscrollSwarmLayerModel::show(QSizeF stageSize, QSizeF avatarSize)
{
    if (m_attempted || !m_parts.session.swarming() || stageSize.isEmpty() || avatarSize.isEmpty())
        return;
    m_attempted = true;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    // Without a pack nothing is drawn: the session's guard ends the run.
    if (!pack)
        return;
    const std::uint64_t ticket = m_ticket;
    m_build = startTask(m_parts.clock, this, QStringLiteral("doomscroll swarm build"),
                        [this, ticket, stageSize, avatarSize](TaskContext context) -> QCoro::Task<> {
                            co_await buildAndApply(context, ticket, stageSize, avatarSize);
                        });
}

QCoro::Task<> DoomscrollSwarmLayerModel::buildAndApply(TaskContext context, std::uint64_t ticket,
                                                       QSizeF stageSize, QSizeF avatarSize)
{
    const CompanionPack pack = *m_parts.scene.selectedPack();
    const QString skin = pack.manifest().display ? pack.manifest().display->defaultSkin : QString();
    const std::vector<Member> members = m_parts.session.phase().run.members;
    DoomscrollSwarmBuild built = co_await buildOnWorker(pack, members, skin);
    // A layer that went, or a run that ended, while the clones were made drops them.
    if (context.isCancelled() || ticket != m_ticket || !built.skeleton)
        co_return;
    apply(std::move(built), stageSize, avatarSize);
}

void DoomscrollSwarmLayerModel::apply(DoomscrollSwarmBuild built, QSizeF stageSize, QSizeF avatarSize)
{
    const DoomscrollSwarmSession::SwarmRun& run = m_parts.session.phase().run;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    m_members = run.members;
    m_builtMembers.assign(m_members.size(), std::nullopt);
    std::vector<DoomscrollSwarmFrame::Placement> placements;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const Member& member = m_members[i];
        const auto scene = built.scenes.value(member.id);
        if (!scene)
            continue;
        BuiltMember entry;
        entry.scene = scene;
        entry.reference = new NativeSpineSceneReference(scene, this);
        entry.playback = DoomscrollSwarmFrame::playback(member, built.clipDurations);
        entry.placement = DoomscrollSwarmFrame::placement(member, stageSize, avatarSize, packID);
        placements.push_back(entry.placement);
        m_builtMembers[i] = std::move(entry);
    }
    m_skeleton = std::move(built.skeleton);
    m_maxExitTravel = DoomscrollSwarmFrame::maxExitTravel(placements);
    m_exitClip = run.exitClip;
    m_exitPlayback =
        run.exitClip ? std::optional(NativeSpinePlayback::single(*run.exitClip, true)) : std::nullopt;
    m_exitStart = DoomscrollSwarmFrame::exitStart(m_members);
    m_stageSize = stageSize;
    m_entranceStartedAt = m_parts.clock.monotonicNow();
    m_built = true;
    Q_EMIT builtChanged();
    m_parts.session.noteEntrancesStarted();
}

void DoomscrollSwarmLayerModel::hide()
{
    // A layer shown again (the stage rebuilt its layers) builds afresh.
    ++m_ticket;
    m_attempted = false;
    m_build.cancel();
    m_build = {};
    clear();
}

void DoomscrollSwarmLayerModel::clear()
{
    const bool wasBuilt = m_built;
    m_built = false;
    for (auto& entry : m_builtMembers)
        if (entry && entry->reference)
            entry->reference->deleteLater();
    m_builtMembers.clear();
    m_members.clear();
    m_skeleton.reset();
    m_entranceStartedAt.reset();
    if (wasBuilt)
        Q_EMIT builtChanged();
}

double DoomscrollSwarmLayerModel::elapsedNow() const
{
    return m_entranceStartedAt ? toSeconds(m_parts.clock.monotonicNow() - *m_entranceStartedAt) : 0;
}

DoomscrollSwarmMemberView DoomscrollSwarmLayerModel::memberView(int index, double elapsed) const
{
    if (!m_built || index < 0 || index >= int(m_builtMembers.size()) || !m_builtMembers[std::size_t(index)])
        return {};
    const BuiltMember& entry = *m_builtMembers[std::size_t(index)];
    const DoomscrollSwarmFrame::Pose pose =
        DoomscrollSwarmFrame::pose(m_members[std::size_t(index)], entry.placement, m_stageSize, elapsed,
                                   m_exitStart, m_maxExitTravel, m_exitPlayback.has_value());
    return {pose.visible,
            pose.origin.x(),
            pose.origin.y(),
            entry.placement.size.width(),
            entry.placement.size.height(),
            pose.runningOff};
}

QVariantMap DoomscrollSwarmLayerModel::memberUpdate(int index, bool runningOff) const
{
    if (!m_built || index < 0 || index >= int(m_builtMembers.size()) || !m_builtMembers[std::size_t(index)])
        return {};
    const BuiltMember& entry = *m_builtMembers[std::size_t(index)];
    const Member& member = m_members[std::size_t(index)];
    const bool off = runningOff && m_exitPlayback;
    const bool walker = member.entryStyle == Member::EntryStyle::walk;
    return {
        {QStringLiteral("scene"), QVariant::fromValue<QObject*>(entry.reference.data())},
        {QStringLiteral("animationName"), off ? *m_exitClip : member.introClip},
        {QStringLiteral("animationLoops"), off || walker},
        {QStringLiteral("playback"),
         QVariant::fromValue(NativeSpinePlaybackValue{off ? m_exitPlayback : entry.playback})},
        {QStringLiteral("timelineTime"), 0.0},
        {QStringLiteral("facing"), member.entersFromLeft ? QStringLiteral("right") : QStringLiteral("left")},
        {QStringLiteral("renderBoundsMode"), QStringLiteral("model")},
        {QStringLiteral("usesInternalPlaybackClock"), true},
        {QStringLiteral("crossfadesAnimationChanges"), false},
        {QStringLiteral("buildsLiveHitMask"), false}};
}

} // namespace plumora
