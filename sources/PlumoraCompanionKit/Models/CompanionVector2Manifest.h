#pragma once

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

namespace plumora {

// A pair of numbers: horizontal "x", vertical "y".
struct CompanionVector2Manifest
{
    double x = 0;
    double y = 0;

    friend bool operator==(const CompanionVector2Manifest&, const CompanionVector2Manifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionVector2Manifest;
        return std::tuple{manifest::field("x", &M::x), manifest::field("y", &M::y)};
    }
};

} // namespace plumora
