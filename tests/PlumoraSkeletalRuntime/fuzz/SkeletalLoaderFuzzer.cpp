#include "SkeletalLoaderFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return plumora::skeletal::fuzzSkeletalLoaders(data, size);
}
