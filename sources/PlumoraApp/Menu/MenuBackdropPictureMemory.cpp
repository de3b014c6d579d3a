#include "PlumoraApp/Menu/MenuBackdropPictureMemory.h"

#include <sys/mman.h>

namespace plumora {

namespace {

struct Mapping
{
    void* start;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage pictureOutsideTheHeap(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    const size_t length = size_t(rowBytes) * size_t(size.height());
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), rowBytes,
                  QImage::Format_ARGB32_Premultiplied, &unmap, new Mapping{start, length});
}

} // namespace plumora
