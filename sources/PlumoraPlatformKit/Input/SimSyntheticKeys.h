#pragma once

#include "PlumoraPlatformKit/Input/SyntheticKeys.h"

namespace plumora {

// Counts the key presses it was asked for.
class SimSyntheticKeys final : public SyntheticKeys
{
public:
    bool pressReturn() override
    {
        ++m_returnPresses;
        return true;
    }
    int returnPresses() const { return m_returnPresses; }

private:
    int m_returnPresses = 0;
};

} // namespace plumora
