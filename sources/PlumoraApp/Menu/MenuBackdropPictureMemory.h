#pragma once

#include <QImage>
#include <QSize>

namespace plumora {

// A premultiplied ARGB picture whose pixels lie in a memory mapping of their own rather than on
// the heap. The backdrop's pictures are many, each under the allocator's threshold for mappings:
// on the heap they would be interleaved with what the open panel allocates meanwhile and leave
// holes the allocator cannot return once they go. A mapping goes back to the system with its
// picture. A picture on the heap when no mapping can be made.
QImage pictureOutsideTheHeap(QSize size);

} // namespace plumora
