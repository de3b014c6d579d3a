#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <vector>

namespace plumora {

// The ground shadow's recent pictures, by ellipse size and blur. A walking figure's shadow pulses
// through a handful of whole-pixel sizes, and a hop shrinks and grows it through the same ones:
// each is drawn once and then taken from here. The least recently used goes when it is full.
class GroundShadowPictures
{
public:
    explicit GroundShadowPictures(std::size_t capacity = 24);

    // The picture for `ellipse` softened by `blurRadius` (GroundShadowPicture::render).
    QImage picture(QSize ellipse, int blurRadius);

    std::size_t size() const { return m_kept.size(); }

private:
    struct Kept
    {
        QSize ellipse;
        int blurRadius = 0;
        QImage picture;
    };

    std::size_t m_capacity;
    // Most recently used last.
    std::vector<Kept> m_kept;
};

} // namespace plumora
