#pragma once

namespace plumora {

class AudioProcessActivitySource;

// Asks once whether any input device (not a monitor of an output) records for some program.
class AudioProcessProbe
{
public:
    explicit AudioProcessProbe(const AudioProcessActivitySource& source) : m_source(source) {}

    bool anyInputDeviceRunning() const;

private:
    const AudioProcessActivitySource& m_source;
};

} // namespace plumora
