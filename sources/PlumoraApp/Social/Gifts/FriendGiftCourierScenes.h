#pragma once

#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryMotion.h"
#include "PlumoraAppSupport/Task.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace plumora {

class CompanionSceneLoading;
class CompanionSceneModel;
class NativeSpineScene;

// The couriers' skeletons of friends' gifts: each parsed, skinned and decoded on a worker, never
// on the main thread, and the clip lengths of every skeleton loaded so far kept by pack, so that
// a later delivery by the same companion is timed by its own clips from the start. A load in
// flight stops parsing once `cancelLoads()` is called. Main thread.
class FriendGiftCourierScenes : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const CompanionSceneModel& companionScene;
        // None loads nothing: couriers are drawn from their pictures.
        CompanionSceneLoading* sceneLoading = nullptr;
    };
    explicit FriendGiftCourierScenes(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftCourierScenes() override;

    // `packID`'s skeleton, its clip lengths kept; none when that companion is not installed, has
    // no skeleton, or the load was cancelled. A pack ID only selects among the installed packs.
    QCoro::Task<std::shared_ptr<NativeSpineScene>> load(TaskContext context, QString packID);
    // The lengths of `packID`'s clips: the receiver's live skeleton when it is the same
    // companion, else the last skeleton loaded for it; none before either.
    FriendGiftClipLength clipLength(const QString& packID) const;
    // Whether lengths were kept for `packID`.
    bool hasClipLengths(const QString& packID) const { return m_clipLengths.contains(packID); }
    // Stops every load in flight; their tasks answer with no skeleton.
    void cancelLoads();
    bool hasLoadsInFlight() const { return !m_inFlight.empty(); }

private:
    Parts m_parts;
    QHash<QString, QHash<QString, double>> m_clipLengths;
    std::vector<std::shared_ptr<std::atomic_bool>> m_inFlight;
};

} // namespace plumora
