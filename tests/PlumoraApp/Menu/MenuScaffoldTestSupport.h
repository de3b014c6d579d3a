#pragma once

#include "MenuTestParts.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

#include <memory>
#include <vector>

namespace plumora::testing {

// The scaffold over the real routing, a Sim accessibility setting and recording hosts.
class ScaffoldTestParts
{
public:
    explicit ScaffoldTestParts(PlumoraUserProfile profile = menuTestSignedInProfile())
        : parts(std::move(profile))
    {
        scaffold = std::make_unique<MenuScaffoldModel>(MenuScaffoldParts{.clock = parts.clock,
                                                                         .menu = *parts.menu,
                                                                         .access = parts.access,
                                                                         .accessibility = &accessibility});
    }

    // Signs the guest in, as the sign-in flow hands over the profile and the gate's verdict.
    void signIn()
    {
        const PlumoraUserProfile profile = menuTestSignedInProfile();
        parts.access.setUserProfile(profile);
        parts.access.setAppAccessState(AccessModel::resolveAppAccessState(profile, true));
    }

    MenuTestParts parts;
    SimAccessibilitySettings accessibility;
    std::unique_ptr<MenuScaffoldModel> scaffold;
};

} // namespace plumora::testing
