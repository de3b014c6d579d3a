#pragma once

#include "PlumoraApp/Nook/NookCompanionAnimation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionSceneModel;
class NookActivityBeatRunner;
class NookPresentationModel;
class NookRoomModel;

// What decides the companion's animation in the nook now: its pack, scenes, playback and
// catalog, and the beats' override and pending entry.
NookAnimationFacts currentNookAnimationFacts(const CompanionSceneModel& scene,
                                             const CompanionAnimationResolution& resolution,
                                             const NookPresentationModel& presentation);

// The companion's animation in the active room, as its figure in the nook plays it: the beats'
// override, the pending entry or the base animation, read afresh from the companion's scenes,
// playback and pack whenever one of them changes while a view shows the room. Hidden, a change
// only marks the clip out of date (reading the room's scene rebuilds the nook catalogue, and the
// desktop's playback changes at every step of a walk); it is read again when asked for or when
// a view shows the room again.
class NookCompanionAnimationModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The clip the figure plays in the room; empty when nothing fits.
    Q_PROPERTY(QString animationName READ animationNameText NOTIFY animationChanged)
    Q_PROPERTY(bool animationLoops READ animationLoops NOTIFY animationChanged)

public:
    struct Parts
    {
        NookRoomModel& room;
        NookPresentationModel& presentation;
        const CompanionSceneModel& scene;
        const CompanionAnimationResolution& resolution;
        // Whether a view shows the room.
        const NookActivityBeatRunner& views;
    };

    explicit NookCompanionAnimationModel(Parts parts, QObject* parent = nullptr);
    ~NookCompanionAnimationModel() override;

    QString animationNameText() const
    {
        catchUp();
        return m_animationName.value_or(QString());
    }
    bool animationLoops() const
    {
        catchUp();
        return m_animationLoops;
    }

Q_SIGNALS:
    void animationChanged();

private:
    void sourceChanged();
    // Reads the clip afresh and announces it when it differs from the one last read.
    void refresh();
    // A reader while hidden gets the current clip without an announcement: no view binds it.
    void catchUp() const;
    void compute(std::optional<QString>& name, bool& loops) const;

    NookRoomModel& m_room;
    NookPresentationModel& m_presentation;
    const CompanionSceneModel& m_scene;
    const CompanionAnimationResolution& m_resolution;
    const NookActivityBeatRunner& m_views;
    mutable std::optional<QString> m_animationName;
    mutable bool m_animationLoops = true;
    mutable bool m_outOfDate = true;
};

} // namespace plumora
