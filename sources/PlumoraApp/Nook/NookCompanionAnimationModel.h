#pragma once

#include "PlumoraApp/Nook/NookCompanionAnimation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionSceneModel;
class NookPresentationModel;
class NookRoomModel;

// What decides the companion's animation in the nook now: its pack, scenes, playback and
// catalog, and the beats' override and pending entry.
NookAnimationFacts currentNookAnimationFacts(const CompanionSceneModel& scene,
                                             const CompanionAnimationResolution& resolution,
                                             const NookPresentationModel& presentation);

// The companion's animation in the active room, as its figure in the nook plays it: the beats'
// override, the pending entry or the base animation, read afresh from the companion's scenes,
// playback and pack whenever one of them changes.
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
    };

    explicit NookCompanionAnimationModel(Parts parts, QObject* parent = nullptr);
    ~NookCompanionAnimationModel() override;

    QString animationNameText() const { return m_animationName.value_or(QString()); }
    bool animationLoops() const { return m_animationLoops; }

Q_SIGNALS:
    void animationChanged();

private:
    void refresh();

    NookRoomModel& m_room;
    NookPresentationModel& m_presentation;
    const CompanionSceneModel& m_scene;
    const CompanionAnimationResolution& m_resolution;
    std::optional<QString> m_animationName;
    bool m_animationLoops = true;
};

} // namespace plumora
