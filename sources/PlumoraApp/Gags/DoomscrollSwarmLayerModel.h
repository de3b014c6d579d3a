#pragma once

#include "PlumoraApp/Gags/DoomscrollSwarmFrame.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;
class CompanionSceneModel;
class DoomscrollSwarmSession;
class NativeSpineScene;
class NativeSpineSceneReference;
class NativeSpineSharedSkeleton;

// One clone as the swarm layer draws it at one instant.
struct DoomscrollSwarmMemberView
{
    Q_GADGET
    QML_VALUE_TYPE(doomscrollSwarmMemberView)
    Q_PROPERTY(bool visible MEMBER visible CONSTANT)
    // The clone's frame in stage coordinates.
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    // It plays the run's exit clip.
    Q_PROPERTY(bool runningOff MEMBER runningOff CONSTANT)

public:
    bool visible = false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool runningOff = false;

    bool operator==(const DoomscrollSwarmMemberView&) const = default;
};

// The scenes of a run's clones, made off the main thread from one shared skeleton.
struct DoomscrollSwarmBuild
{
    std::shared_ptr<NativeSpineSharedSkeleton> skeleton;
    // By member id; a member whose scene could not be made is absent.
    QHash<int, std::shared_ptr<NativeSpineScene>> scenes;
    // Of the members' pre-loop and idle clips, by name.
    QHash<QString, double> clipDurations;
};

// What the swarm layer shows of a run: the clones are built once per run when the layer first
// shows, the result applied only while it still shows the same run; then their entrances start
// (which starts the session's timeline) and every frame is a function of the time since. Main
// thread.
class DoomscrollSwarmLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The clones are built: as many as the run's cast.
    Q_PROPERTY(int memberCount READ memberCount NOTIFY builtChanged)

public:
    struct Parts
    {
        Clock& clock;
        const CompanionSceneModel& scene;
        DoomscrollSwarmSession& session;
    };

    explicit DoomscrollSwarmLayerModel(const Parts& parts, QObject* parent = nullptr);
    ~DoomscrollSwarmLayerModel() override;

    int memberCount() const { return m_built ? int(m_members.size()) : 0; }

    // The layer shows the run on a stage of `stageSize` with the figure at `avatarSize`: the
    // first call of a run starts the build.
    Q_INVOKABLE void show(QSizeF stageSize, QSizeF avatarSize);
    // The layer went: a build in flight is dropped.
    Q_INVOKABLE void hide();
    // Seconds since the entrances began; 0 before.
    Q_INVOKABLE double elapsedNow() const;
    Q_INVOKABLE plumora::DoomscrollSwarmMemberView memberView(int index, double elapsed) const;
    // The companion view's update of member `index`, running off or not.
    Q_INVOKABLE QVariantMap memberUpdate(int index, bool runningOff) const;

    // The scenes of `members` from `pack`'s skeleton in the default skin `skin`; empty when
    // the skeleton cannot be read. Any thread.
    static DoomscrollSwarmBuild build(const CompanionPack& pack,
                                      const std::vector<DoomscrollSwarmCasting::Member>& members,
                                      const QString& skin);

Q_SIGNALS:
    void builtChanged();

private:
    struct BuiltMember
    {
        std::shared_ptr<NativeSpineScene> scene;
        QPointer<NativeSpineSceneReference> reference;
        NativeSpinePlayback playback;
        DoomscrollSwarmFrame::Placement placement;
    };

    QCoro::Task<> buildAndApply(TaskContext context, std::uint64_t ticket, QSizeF stageSize,
                                QSizeF avatarSize);
    void apply(DoomscrollSwarmBuild built, QSizeF stageSize, QSizeF avatarSize);
    void clear();

    Parts m_parts;
    // Moves on with every run and every hide: a build for an older one is dropped.
    std::uint64_t m_ticket = 0;
    bool m_attempted = false;
    bool m_built = false;
    std::vector<DoomscrollSwarmCasting::Member> m_members;
    std::vector<std::optional<BuiltMember>> m_builtMembers;
    std::shared_ptr<NativeSpineSharedSkeleton> m_skeleton;
    std::optional<NativeSpinePlayback> m_exitPlayback;
    std::optional<QString> m_exitClip;
    double m_maxExitTravel = 0;
    double m_exitStart = 0;
    QSizeF m_stageSize;
    std::optional<Duration> m_entranceStartedAt;
    TaskHandle m_build;
};

} // namespace plumora
