#pragma once

#include <QString>

namespace plumora {

class LocalBackendServer;

// The install's own loopback port, kept in `folder` ("local-backend-port"), so the addresses of
// stored objects and avatars stay valid from one launch to the next. The port is chosen once
// (a free one); another is taken, and kept from then on, only when it is busy. False when the
// server cannot listen at all. A port that cannot be stored still serves this run.
bool listenOnInstallPort(LocalBackendServer& server, const QString& folder);

} // namespace plumora
