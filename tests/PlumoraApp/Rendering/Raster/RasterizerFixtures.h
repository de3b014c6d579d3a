#pragma once

// Targets, pages, vertices and meshes shared by the rasterizer's tests.

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <QImage>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace plumora::rastertest {

inline QImage transparentTarget(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline QImage solidPage(QRgb premultiplied, int side = 8)
{
    QImage page(side, side, QImage::Format_ARGB32_Premultiplied);
    page.fill(premultiplied);
    return page;
}

inline NativeSpineRenderVertex at(double x, double y, double u = 0.5, double v = 0.5,
                                  std::array<float, 4> color = {1, 1, 1, 1})
{
    NativeSpineRenderVertex vertex;
    vertex.position = {static_cast<float>(x), static_cast<float>(y)};
    vertex.uv = {static_cast<float>(u), static_cast<float>(v)};
    vertex.color = color;
    return vertex;
}

// A mesh of jittered grid cells covering more than the target, each cell split into two
// triangles along a random diagonal, with a random winding per triangle.
inline std::vector<NativeSpineRenderVertex> meshOver(int width, int height, int cells, std::mt19937& random,
                                                     bool onCentres)
{
    // Small enough that every cell stays convex, so its two triangles never overlap.
    std::uniform_real_distribution<double> jitter(-0.15, 0.15);
    const double stepX = (width + 4.0) / cells, stepY = (height + 4.0) / cells;
    std::vector<std::vector<std::array<double, 2>>> points(cells + 1,
                                                           std::vector<std::array<double, 2>>(cells + 1));
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            double x = -2.0 + i * stepX, y = -2.0 + j * stepY;
            const bool inner = i > 0 && j > 0 && i < cells && j < cells;
            if (onCentres) {
                // Vertices and edges through pixel centres: every tie on an edge is exercised.
                x = std::floor(x) + 0.5;
                y = std::floor(y) + 0.5;
            } else if (inner) {
                x += jitter(random) * stepX;
                y += jitter(random) * stepY;
            }
            points[j][i] = {x, y};
        }
    }
    std::vector<NativeSpineRenderVertex> vertices;
    auto triangle = [&](std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c) {
        if (random() % 2)
            std::swap(b, c);
        for (const auto& p : {a, b, c})
            vertices.push_back(at(p[0], p[1]));
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto p00 = points[j][i], p10 = points[j][i + 1], p01 = points[j + 1][i],
                       p11 = points[j + 1][i + 1];
            if (random() % 2) {
                triangle(p00, p10, p11);
                triangle(p00, p11, p01);
            } else {
                triangle(p00, p10, p01);
                triangle(p10, p11, p01);
            }
        }
    }
    return vertices;
}

} // namespace plumora::rastertest
