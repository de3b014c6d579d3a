#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace plumora {

namespace skeletal {
class Skeleton;
}

// Rotations added to bones on top of the animations, clamped to
// ±90°. Asked for from any thread; the frame step takes the request over and applies it under
// the runtime gate, writing a bone only when its rotation changes so that an unchanged pose stays
// unchanged for the runtime.
class NativeSpineBoneRotationOverrides
{
public:
    // Any thread; none removes the bone's override. Seen by the next frame.
    void request(const QString& boneName, std::optional<float> rotation);
    // Gate held: the latest request becomes the one applied.
    void takeRequest();
    // Gate held: after the animations are applied to the skeleton.
    void apply(skeletal::Skeleton& skeleton);
    // The skeleton went back to its setup pose: no offset is on it any more.
    void forgetApplied() { m_appliedOffsets.clear(); }
    // Any thread: a request not taken over yet.
    bool requestPending();
    // Gate held: no override is asked for or on the skeleton.
    bool none() const { return m_targets.empty() && m_appliedOffsets.empty(); }

private:
    std::mutex m_requestMutex;
    std::map<QString, float> m_requested;
    bool m_requestChanged = false;

    std::map<QString, float> m_targets;
    // What each bone's rotation carries of its override now.
    std::map<QString, float> m_appliedOffsets;
};

} // namespace plumora
