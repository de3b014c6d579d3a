#include "PlumoraSkeletalRuntime/Sequence.h"

namespace plumora::skeletal {

std::string Sequence::framePath(std::string_view basePath, int frame) const
{
    std::string number = std::to_string(start + frame);
    if (static_cast<int>(number.size()) < digits) {
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    }
    return std::string(basePath) + number;
}

int Sequence::resolveIndex(int sequenceIndex) const
{
    const int index = sequenceIndex == -1 ? setupIndex : sequenceIndex;
    const int count = static_cast<int>(regions.size());
    if (count == 0) {
        return 0;
    }
    return index < 0 ? 0 : (index >= count ? count - 1 : index);
}

} // namespace plumora::skeletal
