#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A 420 × 420 rendered preview: a figure of 300 × 340 in a transparent square, the size the
// selector cards render.
QImage renderedPreview()
{
    QImage preview(420, 420, QImage::Format_RGBA8888_Premultiplied);
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 180, 150));
    painter.drawEllipse(QRectF(60, 50, 300, 340));
    painter.end();
    return preview;
}

void BM_NormalizePreview420(benchmark::State& state)
{
    const QImage preview = renderedPreview();
    for (auto _ : state) {
        QImage normalized = plumora::CompanionPreviewImageNormalizer::normalize(preview);
        benchmark::DoNotOptimize(normalized.constBits());
    }
}
BENCHMARK(BM_NormalizePreview420)->Unit(benchmark::kMillisecond);

} // namespace
