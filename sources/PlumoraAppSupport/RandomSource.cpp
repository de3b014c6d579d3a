#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
double unitFrom(std::mt19937_64& engine)
{
    return std::generate_canonical<double, 53>(engine) * (1.0 - 1e-16); // never exactly 1
}
} // namespace

std::int64_t RandomSource::uniformInt(std::int64_t low, std::int64_t high)
{
    if (high <= low)
        return low;
    const double span = double(high) - double(low) + 1.0;
    const auto offset = static_cast<std::int64_t>(std::floor(nextUnit() * span));
    return std::min(high, low + offset);
}

SystemRandomSource::SystemRandomSource()
{
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    m_engine.seed(seed);
}

double SystemRandomSource::nextUnit()
{
    return unitFrom(m_engine);
}

double SeededRandomSource::nextUnit()
{
    return unitFrom(m_engine);
}

double ScriptedRandomSource::nextUnit()
{
    if (m_units.empty())
        throw std::logic_error("ScriptedRandomSource ran out of scripted values");
    const double unit = m_units.front();
    m_units.pop_front();
    return unit;
}

} // namespace plumora
