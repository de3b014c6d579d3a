#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class CompanionSceneModel;

// What the desktop figure plays: the base clip, whether it loops and the multi-track playback.
// The model writes it each time it sets the companion's playback; a property publishes only when
// it changes, so only the figure's layers redraw for a new clip.
class DesktopCompanionRenderPlaybackState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the desktop stage")
    // The base track's clip; empty for none.
    Q_PROPERTY(QString animationName READ animationNameText NOTIFY animationNameChanged)
    Q_PROPERTY(bool animationLoops READ animationLoops NOTIFY animationLoopsChanged)
    // Every track with its queue, for the figure's companion view.
    Q_PROPERTY(plumora::NativeSpinePlaybackValue playback READ playbackValue NOTIFY playbackChanged)

public:
    using QObject::QObject;

    const std::optional<QString>& animationName() const { return m_animationName; }
    QString animationNameText() const { return m_animationName.value_or(QString()); }
    void setAnimationName(const std::optional<QString>& name);
    bool animationLoops() const { return m_animationLoops; }
    void setAnimationLoops(bool loops);
    const std::optional<NativeSpinePlayback>& playback() const { return m_playback; }
    void setPlayback(const std::optional<NativeSpinePlayback>& playback);
    NativeSpinePlaybackValue playbackValue() const { return {m_playback}; }

    // Name, loop flag and playback in that order, each published only when it differs.
    void update(const std::optional<QString>& animationName, bool animationLoops,
                const std::optional<NativeSpinePlayback>& playback);
    // Copies the scene model's applied playback now and whenever it changes.
    void follow(const CompanionSceneModel& scene);

Q_SIGNALS:
    void animationNameChanged();
    void animationLoopsChanged();
    void playbackChanged();

private:
    std::optional<QString> m_animationName;
    bool m_animationLoops = true;
    std::optional<NativeSpinePlayback> m_playback;
};

} // namespace plumora
