#pragma once

namespace plumora {

class KeywordSpotterLibrary;

// Where the wake word's spotter takes its keyword-spotting library from: the module loaded on
// first ask in the program, a fake in tests. Asked on the main thread.
class KeywordSpotterLibrarySource
{
public:
    virtual ~KeywordSpotterLibrarySource() = default;
    // None when the library cannot be had; the spotter then hears nothing.
    virtual KeywordSpotterLibrary* library() = 0;
};

} // namespace plumora
