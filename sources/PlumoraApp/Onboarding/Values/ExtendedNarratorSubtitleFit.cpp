#include "PlumoraApp/Onboarding/Values/ExtendedNarratorSubtitleFit.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace plumora {

namespace {

double basePixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 17.0;
}

} // namespace

int ExtendedNarratorSubtitleFit::lineCount(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

double ExtendedNarratorSubtitleFit::pixelSize(const QString& text, const QFont& font, double width)
{
    const double full = basePixelSize(font);
    // Whole pixels from the full size down to the smallest allowed.
    const int smallest = int(std::ceil(full * minimumScale));
    for (int size = int(std::round(full)); size >= smallest; --size) {
        QFont sized = font;
        sized.setPixelSize(size);
        if (lineCount(text, sized, width) <= maximumLines)
            return size;
    }
    return smallest;
}

} // namespace plumora
