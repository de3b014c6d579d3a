#pragma once

// What animation choices ask of the loaded desktop scene. The scene of the rendering layer
// answers these from the sets and maps it fills when it loads; tests answer them from a table.

#include <QString>

#include <optional>

namespace plumora {

class CompanionAnimationSceneFacts
{
public:
    virtual ~CompanionAnimationSceneFacts() = default;

    virtual bool containsAnimation(const QString& name) const = 0;
    // Seconds; 0 for an absent name or a clip the skeleton lacks.
    virtual double duration(const std::optional<QString>& name) const = 0;
    virtual bool hasBone(const QString& boneName) const = 0;
    // Distinct bones the clip keys; 0 for a clip the skeleton lacks.
    virtual int keyedBoneCount(const QString& animationName) const = 0;
    virtual bool keysBone(const QString& animationName, const QString& boneName) const = 0;
};

} // namespace plumora
