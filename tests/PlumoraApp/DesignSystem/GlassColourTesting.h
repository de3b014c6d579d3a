#pragma once

#include <QColor>

#include <gtest/gtest.h>

#include <array>

namespace plumora::testing {

// QColor keeps 16 bits a channel, so colours compare within a little more than one step.
inline ::testing::AssertionResult colourNear(const QColor& actual, std::array<double, 4> expected,
                                             double tolerance = 0.0006)
{
    const std::array<double, 4> got{actual.redF(), actual.greenF(), actual.blueF(), actual.alphaF()};
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(got[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace plumora::testing
