#pragma once

#include "PlumoraApp/Onboarding/Values/OnboardingCloudCastGeometry.h"

#include <QUrl>

namespace plumora {

class ResourceBundle;

// The cloud pictures of the onboarding's sky, decoded once per process from the program's
// resources ("Onboarding" first, then the bundle's top level). A picture that is missing or does
// not decode has no address: the view draws the capsule placeholder in its place.
namespace OnboardingCloudImages {

struct Picture
{
    // Empty for the placeholder.
    QUrl url;
    // Height over width: the picture's own, or the placeholder's 1 : 2.4.
    double aspect = 1 / 2.4;
};

inline constexpr double placeholderAspect = 1 / 2.4;

// Looks the asset up in `bundle` (decoding it to make sure it reads).
Picture load(const ResourceBundle& bundle, OnboardingCloudAsset asset);
// The program's own pictures, looked up on first use and kept.
const Picture& picture(OnboardingCloudAsset asset);

} // namespace OnboardingCloudImages

} // namespace plumora
