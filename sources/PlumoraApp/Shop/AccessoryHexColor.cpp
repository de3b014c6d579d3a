#include "PlumoraApp/Shop/AccessoryHexColor.h"

#include <cctype>

namespace plumora {

std::optional<QColor> colorFromHex(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    for (const QChar digit : digits)
        if (!std::isxdigit(static_cast<unsigned char>(digit.toLatin1())) || digit.unicode() > 0x7f)
            return std::nullopt;
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    const auto byteAt = [value](int shift) { return static_cast<int>((value >> shift) & 0xff); };
    if (digits.size() == 6)
        return QColor(byteAt(16), byteAt(8), byteAt(0));
    return QColor(byteAt(24), byteAt(16), byteAt(8), byteAt(0));
}

} // namespace plumora
