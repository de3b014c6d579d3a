#pragma once

#include <cstdlib>
#include <memory>

namespace plumora::testing {

// An xcb reply, freed as xcb wants it.
template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> ownReply(Reply* reply)
{
    return {reply, &std::free};
}

} // namespace plumora::testing
