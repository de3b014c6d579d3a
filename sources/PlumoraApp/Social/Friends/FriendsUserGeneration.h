#pragma once

#include "PlumoraAppSupport/Task.h"

namespace plumora {

// The friends parts' shared user generation: each per-user reset advances it, and every task
// takes it when it starts and applies nothing once it has moved, so a late answer for one user
// never lands in the next user's state.
struct FriendsUserGeneration
{
    GenerationCounter counter;
};

} // namespace plumora
