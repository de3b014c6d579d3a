#include "packgen/RiderSkins.h"

#include <algorithm>
#include <cmath>

namespace plumora::packgen {

namespace {

QColor turned(const QColor& colour, const RiderLook& look)
{
    float h = 0, s = 0, l = 0, a = 0;
    colour.getHslF(&h, &s, &l, &a);
    const double hue = std::fmod((h < 0 ? 0.0 : double(h)) * 360.0 + look.hueShift + 360.0, 360.0) / 360.0;
    QColor result =
        QColor::fromHslF(float(hue), float(std::clamp(double(s) * look.saturation, 0.0, 1.0)), l, a);
    return look.lightness >= 100 ? result.lighter(int(look.lightness))
                                 : result.darker(int(10000 / look.lightness));
}

} // namespace

std::vector<RiderLook> riderLooks(const PackDescription& d)
{
    if (d.activityFamily != "zuva")
        return {};
    return {
        {"00_female", -38, 1.1, 108},
        {"00_male", 52, 0.9, 100},
        {"00_sleepy", 0, 0.35, 112},
        {"00_dapper", 180, 0.55, 80},
    };
}

std::vector<RiderProp> riderProps(const PackDescription& d)
{
    if (d.activityFamily != "zuva")
        return {};
    return {
        {"sakura_flower", RiderPropShape::flower, QColor(250, 183, 205)},
        {"orange_hat", RiderPropShape::partyHat, QColor(243, 146, 51)},
        {"plant", RiderPropShape::sprout, QColor(112, 180, 92)},
        {"sunglasses", RiderPropShape::sunglasses, QColor(34, 30, 44)},
        {"top_hat", RiderPropShape::topHat, QColor(58, 52, 80)},
    };
}

std::string riderPartRegion(const RiderLook& look, const std::string& part)
{
    return look.skin + "_" + part;
}

std::string riderPropRegion(const RiderProp& prop)
{
    return "rider_" + prop.skin;
}

Palette riderPalette(const Palette& palette, const RiderLook& look)
{
    Palette p = palette;
    p.body = turned(palette.body, look);
    p.belly = turned(palette.belly, look);
    p.inner = turned(palette.inner, look);
    return p;
}

} // namespace plumora::packgen
