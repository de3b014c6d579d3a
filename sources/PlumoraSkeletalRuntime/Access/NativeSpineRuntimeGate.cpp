#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"

namespace plumora::skeletal::NativeSpineRuntimeGate {

std::recursive_mutex& lock()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

} // namespace plumora::skeletal::NativeSpineRuntimeGate
