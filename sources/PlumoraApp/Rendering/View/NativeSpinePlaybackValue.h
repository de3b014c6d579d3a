#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// A multi-track playback request as QML hands it on: the model publishes one, a figure view puts
// it into its companion view's update. QML reads nothing inside it.
struct NativeSpinePlaybackValue
{
    Q_GADGET
    QML_VALUE_TYPE(nativeSpinePlayback)
    // Whether a request is present; none leaves the figure on its plain animation name.
    Q_PROPERTY(bool present READ present)

public:
    std::optional<NativeSpinePlayback> playback;

    bool present() const { return playback.has_value(); }

    friend bool operator==(const NativeSpinePlaybackValue&, const NativeSpinePlaybackValue&) = default;
};

} // namespace plumora
