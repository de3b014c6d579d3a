#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// A pair of numbers: horizontal "x", vertical "y".
struct CompanionVector2Manifest
{
    double x = 0;
    double y = 0;

    friend bool operator==(const CompanionVector2Manifest&, const CompanionVector2Manifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionVector2Manifest;
        return std::tuple{record::field("x", &M::x), record::field("y", &M::y)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionVector2Manifest);
