#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

std::vector<LocalSchemaStep> localBackendSchema()
{
    QStringList first;
    first << localAuthSchemaV1() << localRestSchemaV1() << localStorageSchemaV1() << localFunctionsSchemaV1();
    return {{1, first},
            {2, localRewardGrantsSchemaV2()},
            {3, localProgressionStateSchemaV3()},
            {4, localVoiceAgentSchemaV4()},
            {5, localLookupIndexesV5()}};
}

} // namespace plumora
