#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localFunctionsSchemaV1()
{
    return {};
}

} // namespace plumora
