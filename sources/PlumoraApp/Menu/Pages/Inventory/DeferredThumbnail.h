#pragma once

#include <QImage>

#include <functional>
#include <utility>

namespace plumora {

// A tile's thumbnail, decoded the first time a view asks for it: the page's models are rebuilt
// whenever the wardrobe changes, from launch on, and a page nobody opens decodes none of its
// pictures. Main thread.
class DeferredThumbnail
{
public:
    DeferredThumbnail() = default;
    explicit DeferredThumbnail(std::function<QImage()> decode) : m_decode(std::move(decode)) {}

    const QImage& image() const
    {
        if (m_decode)
            m_image = std::exchange(m_decode, nullptr)();
        return m_image;
    }
    bool isNull() const { return image().isNull(); }

private:
    mutable std::function<QImage()> m_decode;
    mutable QImage m_image;
};

} // namespace plumora
