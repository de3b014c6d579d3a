#include "packgen/SoundSynth.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace plumora::packgen {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

QByteArray wav(const std::vector<double>& samples)
{
    QByteArray data;
    auto u32 = [&](std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    };
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    data.append("RIFF");
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    data.append("data");
    u32(bytes);
    for (double s : samples) {
        double clamped = std::max(-1.0, std::min(1.0, s));
        u16(std::uint16_t(std::int16_t(std::lround(clamped * 32000))));
    }
    return data;
}

// A pitched blip: a sine gliding from f0 to f1 under a quick decay.
void blip(std::vector<double>& out, double start, double length, double f0, double f1, double gain)
{
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double u = double(i) / count;
        double f = f0 + (f1 - f0) * u;
        phase += 2 * kPi * f / kRate;
        double attack = std::min(1.0, i / (0.004 * kRate));
        out[first + i] += gain * attack * std::exp(-5.0 * u) * std::sin(phase);
    }
}

// A soft, deterministic noise tap for footsteps.
void tap(std::vector<double>& out, double length, double gain)
{
    size_t count = size_t(length * kRate);
    out.resize(count, 0.0);
    std::uint32_t state = 0x2545F491u;
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double noise = (state / 4294967295.0) * 2 - 1;
        low += (noise - low) * 0.18;
        out[i] += gain * std::exp(-18.0 * i / count) * low;
    }
}

// The party tune: a bouncy minor riff over a walking bass and a four-on-the-floor kick, four
// bars at 128 beats a minute.
std::vector<double> partyTune()
{
    std::vector<double> samples;
    constexpr double beat = 60.0 / 128;
    // Semitones from A4 (440 Hz); 99 is a rest.
    constexpr int riff[16] = {0, 0, 3, 5, 7, 99, 5, 3, 0, 99, -2, 0, 3, 99, 2, -2};
    constexpr int bass[4][2] = {{-24, -17}, {-28, -21}, {-26, -19}, {-22, -15}};
    const auto pitch = [](int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); };
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4 * beat;
        for (int i = 0; i < 16; ++i)
            if (riff[i] != 99) {
                const double f = pitch(riff[i] + (bar == 3 && i > 11 ? 5 : 0));
                blip(samples, start + i * beat / 4, beat * 0.45, f, f, 0.22);
                blip(samples, start + i * beat / 4, beat * 0.3, f * 2, f * 2, 0.06);
            }
        for (int i = 0; i < 8; ++i) {
            const double f = pitch(bass[bar][i % 2]);
            blip(samples, start + i * beat / 2, beat * 0.5, f, f * 0.98, 0.3);
        }
        for (int i = 0; i < 4; ++i)
            blip(samples, start + i * beat, 0.16, 150, 45, 0.55);
    }
    // A last low chord that rings out.
    for (const int note : {-24, -12, -9, -5})
        blip(samples, 16 * beat, 1.2, pitch(note), pitch(note), 0.18);
    return samples;
}

} // namespace

int soundSampleRate()
{
    return kRate;
}

std::vector<double> synthesiseTune(const std::string& name)
{
    if (name == "brainrot_music")
        return partyTune();
    throw std::invalid_argument("no tune named " + name);
}

QByteArray synthesiseSound(const std::string& name)
{
    std::vector<double> samples;
    if (name == "footstep") {
        tap(samples, 0.12, 1.6);
        blip(samples, 0, 0.08, 180, 120, 0.25);
    } else if (name == "hop") {
        blip(samples, 0, 0.22, 320, 760, 0.6);
    } else if (name == "land") {
        blip(samples, 0, 0.18, 420, 160, 0.6);
        blip(samples, 0.02, 0.12, 90, 60, 0.4);
    } else if (name == "boom_sound_effect") {
        // A deep thud that rumbles away.
        blip(samples, 0, 0.9, 110, 38, 0.9);
        tap(samples, 0.2, 1.2);
    } else if (name == "scubbaaa") {
        // A bubbly, rising burble that falls away: a crowd arriving at once.
        for (int i = 0; i < 6; ++i)
            blip(samples, i * 0.07, 0.16, 260 + 60 * i, 520 + 80 * i, 0.35);
        blip(samples, 0.42, 0.5, 700, 220, 0.5);
    } else if (name == "doru_doru_doru") {
        // "Do-ru, do-ru, do-ru!": three rising pairs of sung syllables.
        for (int i = 0; i < 3; ++i) {
            const double base = 330 * std::pow(1.26, i);
            blip(samples, i * 0.36, 0.16, base, base * 1.05, 0.5);
            blip(samples, i * 0.36 + 0.16, 0.2, base * 1.5, base * 1.3, 0.5);
        }
    } else if (name == "music") {
        // A short, cheerful arpeggio loop for the party event.
        const double notes[] = {523.25, 659.25, 783.99, 1046.5, 783.99, 659.25, 587.33, 698.46,
                                880.0,  1174.7, 880.0,  698.46, 523.25, 659.25, 783.99, 659.25};
        for (int bar = 0; bar < 2; ++bar) {
            for (int i = 0; i < 16; ++i)
                blip(samples, bar * 3.2 + i * 0.2, 0.22, notes[i], notes[i], 0.35);
            for (int i = 0; i < 4; ++i)
                blip(samples, bar * 3.2 + i * 0.8, 0.6, notes[i * 4] / 4, notes[i * 4] / 4, 0.3);
        }
    } else {
        throw std::invalid_argument("no sound named " + name);
    }
    return wav(samples);
}

} // namespace plumora::packgen
