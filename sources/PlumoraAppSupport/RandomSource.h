#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>

namespace plumora {

// The one source of chance. Every random choice derives from nextUnit(), so a test can script
// exact outcomes (ScriptedRandomSource) or replay a seed (SeededRandomSource). Picks among
// elements, uniform or weighted, are in RandomChoice.h.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Uniform in [0, 1).
    virtual double nextUnit() = 0;

    // Uniform in [low, high).
    double uniform(double low, double high) { return low + (high - low) * nextUnit(); }
    // Uniform integer in [low, high], both ends included.
    std::int64_t uniformInt(std::int64_t low, std::int64_t high);
    // True with the given probability.
    bool chance(double probability) { return nextUnit() < probability; }
};

// Seeded from the system: production.
class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource();
    double nextUnit() override;

private:
    std::mt19937_64 m_engine;
};

// Reproducible from a seed.
class SeededRandomSource final : public RandomSource
{
public:
    explicit SeededRandomSource(std::uint64_t seed) : m_engine(seed) {}
    double nextUnit() override;

private:
    std::mt19937_64 m_engine;
};

// Returns the given units in order; running out is a test error, reported by exception.
class ScriptedRandomSource final : public RandomSource
{
public:
    ScriptedRandomSource() = default;
    ScriptedRandomSource(std::initializer_list<double> units) : m_units(units) {}
    void push(double unit) { m_units.push_back(unit); }
    std::size_t remaining() const { return m_units.size(); }
    double nextUnit() override;

private:
    std::deque<double> m_units;
};

} // namespace plumora
