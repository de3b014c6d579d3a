#pragma once

namespace plumora::testing {
class BackendServiceDouble;
}

// The companion chat's functions for manual runs: every "ai-chat" turn streams one short reply
// in small pieces, memory batches are taken, and summaries answer with a fixed line.
void addChatStreamRoutes(plumora::testing::BackendServiceDouble& backend);
