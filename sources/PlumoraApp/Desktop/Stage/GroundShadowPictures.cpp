#include "PlumoraApp/Desktop/Stage/GroundShadowPictures.h"

#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"

#include <algorithm>

namespace plumora {

GroundShadowPictures::GroundShadowPictures(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(1, capacity))
{
}

QImage GroundShadowPictures::picture(QSize ellipse, int blurRadius)
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& each) {
        return each.ellipse == ellipse && each.blurRadius == blurRadius;
    });
    if (found != m_kept.end()) {
        std::rotate(found, found + 1, m_kept.end());
        return m_kept.back().picture;
    }
    QImage made = GroundShadowPicture::render(ellipse, blurRadius);
    if (made.isNull())
        return made;
    if (m_kept.size() >= m_capacity)
        m_kept.erase(m_kept.begin());
    m_kept.push_back({ellipse, blurRadius, made});
    return made;
}

} // namespace plumora
