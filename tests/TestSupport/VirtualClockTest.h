#pragma once

#include "PlumoraAppSupport/VirtualClock.h"

#include <gtest/gtest.h>

namespace plumora::testing {

// A test whose time only moves when it calls advance().
class VirtualClockTest : public ::testing::Test
{
protected:
    void advance(Duration by) { clock.advance(by); }
    void advanceSeconds(double value) { clock.advance(seconds(value)); }

    VirtualClock clock;
};

} // namespace plumora::testing
