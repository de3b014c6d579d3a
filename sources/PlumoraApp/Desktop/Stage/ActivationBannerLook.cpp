#include "PlumoraApp/Desktop/Stage/ActivationBannerLook.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraTypography.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora {

namespace {

// The line in the typeface's regular face, which the banner is sized by.
double measureBannerLine(const QString& message, double fontSize)
{
    return QFontMetricsF(PlumoraTypography::rounded(fontSize, QFont::Normal)).horizontalAdvance(message);
}

} // namespace

ActivationBannerLook::ActivationBannerLook(QObject* parent) : ActivationBannerLook(measureBannerLine, parent)
{
}

ActivationBannerLook::ActivationBannerLook(BannerLineMeasurer measure, QObject* parent)
    : QObject(parent), m_measure(std::move(measure))
{
}

QStringList ActivationBannerLook::glyphs(const QString& message) const
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, message);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            result.append(message.mid(start, end - start));
        start = end;
    }
    return result;
}

bool ActivationBannerLook::isWhitespace(const QString& glyph) const
{
    return !glyph.isEmpty() && glyph.trimmed().isEmpty();
}

QVariantMap ActivationBannerLook::metrics(const QString& message, double availableWidth) const
{
    const auto value = CompanionActivationBannerMetrics::make(message, availableWidth, m_measure);
    return {{QStringLiteral("bannerWidth"), value.bannerWidth},
            {QStringLiteral("fontSize"), value.fontSize},
            {QStringLiteral("glyphSpacing"), value.glyphSpacing}};
}

QVariantMap ActivationBannerLook::line(double elapsed) const
{
    const auto value = CompanionActivationBannerMotion::line(elapsed);
    return {{QStringLiteral("scale"), value.scale},
            {QStringLiteral("opacity"), value.opacity},
            {QStringLiteral("yOffset"), value.yOffset},
            {QStringLiteral("blurRadius"), value.blurRadius}};
}

QVariantMap ActivationBannerLook::glyph(int index, double fontSize, double elapsed) const
{
    const auto value = CompanionActivationBannerMotion::glyph(index, fontSize, elapsed);
    return {
        {QStringLiteral("scale"), value.scale},     {QStringLiteral("xOffset"), value.xOffset},
        {QStringLiteral("yOffset"), value.yOffset}, {QStringLiteral("opacity"), value.opacity},
        {QStringLiteral("glow"), value.glow},       {QStringLiteral("lift"), std::max(value.wobble, 0.0)}};
}

QColor ActivationBannerLook::accent(const QString& placement) const
{
    return placement == QLatin1String("notch") ? PlumoraChrome::accentB() : PlumoraChrome::accentC();
}

} // namespace plumora
