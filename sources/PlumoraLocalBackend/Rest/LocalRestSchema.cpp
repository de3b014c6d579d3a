#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localRestSchemaV1()
{
    return {};
}

} // namespace plumora
