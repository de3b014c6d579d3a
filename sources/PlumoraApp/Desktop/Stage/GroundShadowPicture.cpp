#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plumora::GroundShadowPicture {

namespace {

// The fill's darkness along the way from the centre (0) to the rim of its circle (1): the same
// stops the shadow always had.
double alphaAlong(double t)
{
    constexpr double centre = 0.22;
    constexpr double halfway = 0.075;
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? centre + (halfway - centre) * (t / 0.5) : halfway * (1 - (t - 0.5) / 0.5);
}

// Coverage-weighted alpha of the ellipse's fill, sampled 4×4 inside each pixel so the rim is
// smooth. The fill is a circle as wide as the ellipse, flat within its innermost 4 pixels.
std::vector<float> ellipseAlpha(QSize canvas, QSize ellipse, int reach)
{
    constexpr int samples = 4;
    constexpr double focalRadius = 4;
    const double rx = ellipse.width() / 2.0;
    const double ry = ellipse.height() / 2.0;
    const double cx = reach + rx;
    const double cy = reach + ry;
    const double fillRadius = std::max(focalRadius, rx);
    std::vector<float> alpha(static_cast<size_t>(canvas.width()) * canvas.height(), 0.f);
    for (int y = reach; y < reach + ellipse.height(); ++y) {
        for (int x = reach; x < reach + ellipse.width(); ++x) {
            double sum = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples - cx;
                    const double py = y + (sy + 0.5) / samples - cy;
                    if ((px * px) / (rx * rx) + (py * py) / (ry * ry) > 1)
                        continue;
                    const double fromCentre = std::hypot(px, py);
                    const double t = fillRadius > focalRadius
                                         ? (fromCentre - focalRadius) / (fillRadius - focalRadius)
                                         : 0.0;
                    sum += alphaAlong(t);
                }
            }
            alpha[static_cast<size_t>(y) * canvas.width() + x] =
                static_cast<float>(sum / (samples * samples));
        }
    }
    return alpha;
}

std::vector<float> gaussianKernel(int blurRadius)
{
    const double sigma = blurRadius / 2.0;
    std::vector<float> kernel(static_cast<size_t>(2 * blurRadius + 1));
    double sum = 0;
    for (int i = -blurRadius; i <= blurRadius; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[static_cast<size_t>(i + blurRadius)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : kernel)
        w = static_cast<float>(w / sum);
    return kernel;
}

// One pass of a separable blur along rows (dx = 1) or columns (dx = 0); outside is clear.
std::vector<float> blurPass(const std::vector<float>& in, QSize canvas, const std::vector<float>& kernel,
                            bool alongRows)
{
    const int radius = static_cast<int>(kernel.size() / 2);
    std::vector<float> out(in.size(), 0.f);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = alongRows ? x + k : x;
                const int sy = alongRows ? y : y + k;
                if (sx < 0 || sy < 0 || sx >= canvas.width() || sy >= canvas.height())
                    continue;
                sum += kernel[static_cast<size_t>(k + radius)] *
                       in[static_cast<size_t>(sy) * canvas.width() + sx];
            }
            out[static_cast<size_t>(y) * canvas.width() + x] = sum;
        }
    }
    return out;
}

} // namespace

int blurReach(int blurRadius)
{
    return std::max(0, blurRadius) + 1;
}

QImage render(QSize ellipse, int blurRadius)
{
    if (ellipse.isEmpty())
        return {};
    blurRadius = std::max(0, blurRadius);
    const int reach = blurReach(blurRadius);
    const QSize canvas = ellipse + QSize(2 * reach, 2 * reach);
    std::vector<float> alpha = ellipseAlpha(canvas, ellipse, reach);
    if (blurRadius > 0) {
        const std::vector<float> kernel = gaussianKernel(blurRadius);
        alpha = blurPass(blurPass(alpha, canvas, kernel, true), canvas, kernel, false);
    }
    QImage picture(canvas, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const float a = alpha[static_cast<size_t>(y) * canvas.width() + x];
            // Black, so premultiplied it is the alpha alone.
            row[x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(std::lround(a * 255)), 0, 255));
        }
    }
    return picture;
}

} // namespace plumora::GroundShadowPicture
