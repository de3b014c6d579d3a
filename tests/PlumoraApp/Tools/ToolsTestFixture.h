#pragma once

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraPlatformKit/Applications/SimApplicationLauncher.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

namespace plumora {

inline void PrintTo(const MacAgentToolResult& result, std::ostream* out)
{
    *out << result.encoded().dump();
}

} // namespace plumora

namespace plumora::testing {

// A refusal: ok false, no data and no recovery.
inline MacAgentToolResult toolFailure(const char* status, const char* summary)
{
    return {false, QString::fromLatin1(status), QString::fromUtf8(summary), {}, {}};
}

// A row of a table of calls a tool refuses.
struct ToolRefusalCase
{
    const char* name;
    const char* parameters;
    MacAgentToolResult expected;
};

// The model as the program builds it, with the Sim platform's installed applications.
class ToolsTest : public AppModelTestEnvironment
{
protected:
    void SetUp() override { model = std::make_unique<AppModel>(environment()); }

    SimApplicationLauncher& launcher()
    {
        return static_cast<SimApplicationLauncher&>(*platform.applicationLauncher);
    }
    void install(const char* id, const char* name)
    {
        launcher().install(LaunchableApplication{QString::fromLatin1(id), QString::fromUtf8(name)});
    }

    MacAgentToolResult call(const QString& tool, const char* parameters)
    {
        auto registry = model->toolsParts().catalog->makeRegistry(std::nullopt);
        return waitForTaskResult(registry->execute(tool, Json::parse(parameters)));
    }

    std::optional<BrainLocomotionRequest> pendingMove() const
    {
        return model->desktopSubsystemParts().locomotion->brainLocomotion->pendingBrainLocomotion();
    }

    std::unique_ptr<AppModel> model;
};

} // namespace plumora::testing
