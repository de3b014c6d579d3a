#include "PlumoraApp/Rendering/Scene/NativeSpineRuntimeDisposal.h"

#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"

#include <mutex>

namespace plumora {

namespace {

SerialWorker& runtimeDisposalWorker()
{
    // Never destroyed: scenes may still be dropped while static objects are torn down.
    static auto* worker = new SerialWorker("plumora-scene-disposal");
    return *worker;
}

} // namespace

void disposeUnderRuntimeGate(std::function<void()> dispose)
{
    std::unique_lock gate(skeletal::NativeSpineRuntimeGate::lock(), std::try_to_lock);
    if (gate.owns_lock()) {
        dispose();
        return;
    }
    runtimeDisposalWorker().post(
        [dispose = std::move(dispose)] { skeletal::NativeSpineRuntimeGate::withLock([&] { dispose(); }); });
}

} // namespace plumora
