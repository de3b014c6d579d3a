#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plumora {

// Streaming sample-rate conversion of mono 16-bit audio (libsamplerate), keeping its filter
// state from one block to the next so that block edges do not click. One thread at a time.
class PcmResampler
{
public:
    PcmResampler(int fromRate, int toRate);
    ~PcmResampler();
    PcmResampler(const PcmResampler&) = delete;
    PcmResampler& operator=(const PcmResampler&) = delete;

    int fromRate() const { return m_fromRate; }
    int toRate() const { return m_toRate; }
    // False when the converter could not be made; process() then answers nothing.
    bool isValid() const { return m_state != nullptr; }

    // Converts the next block. The filter holds a few samples back, which come out with the
    // next block.
    std::vector<std::int16_t> process(const std::int16_t* samples, std::int64_t count);
    std::vector<std::int16_t> process(const float* samples, std::int64_t count);
    // Forgets what the filter holds (after a cut).
    void reset();

private:
    struct State;
    int m_fromRate;
    int m_toRate;
    std::unique_ptr<State> m_state;
};

} // namespace plumora
