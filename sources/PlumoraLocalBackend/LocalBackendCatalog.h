#pragma once

namespace plumora {

class LocalBackend;

// What a hosted project of ours holds that the clients call: its tables and their rules, the
// database functions, the buckets and the functions. Installed once by LocalBackend.
void installLocalBackendCatalog(LocalBackend& backend);

} // namespace plumora
