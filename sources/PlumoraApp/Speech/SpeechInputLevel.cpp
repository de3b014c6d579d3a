#include "PlumoraApp/Speech/SpeechInputLevel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plumora {

namespace {

// The sum of the squares of every sample, in single precision; none for an empty block.
std::optional<float> speechSumOfSquares(const AudioSampleBlock& block)
{
    if (!block.samples || block.frameCount <= 0 || block.channelCount <= 0)
        return std::nullopt;
    float sum = 0;
    const qint64 count = block.frameCount * block.channelCount;
    for (qint64 index = 0; index < count; ++index)
        sum += block.samples[index] * block.samples[index];
    return sum;
}

} // namespace

double speechInputLevel(const AudioSampleBlock& block)
{
    const auto sum = speechSumOfSquares(block);
    if (!sum)
        return 0;
    const float rms = std::sqrt(*sum / float(block.frameCount * block.channelCount));
    const double decibels = 20.0 * std::log10(std::max(double(rms), 0.000001));
    double x = (decibels + 54.0) / 42.0;
    if (!(x > 0))
        x = 0;
    else if (x > 1)
        x = 1;
    return std::pow(x, 0.72);
}

double speechRawRMS(const AudioSampleBlock& block)
{
    const auto sum = speechSumOfSquares(block);
    if (!sum)
        return 0;
    return std::sqrt(double(*sum) / double(block.frameCount * block.channelCount));
}

} // namespace plumora
