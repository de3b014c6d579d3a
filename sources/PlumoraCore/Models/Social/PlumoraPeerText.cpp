#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

namespace plumora::PlumoraPeerText {

namespace {

constexpr char16_t firstStrongIsolate = u'\u2068';
constexpr char16_t popDirectionalIsolate = u'\u2069';

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI: the controls that change the order of what
// follows. The marks (LRM, RLM, ALM) only lean neutral characters and stay.
bool isDirectionControl(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= u'\u202A' && code <= u'\u202E') || (code >= u'\u2066' && code <= u'\u2069');
}

// Where the first `maximumLength` characters end.
qsizetype cutPosition(QStringView text, qsizetype maximumLength)
{
    qsizetype position = 0;
    for (qsizetype counted = 0; position < text.size() && counted < maximumLength; ++counted)
        position += text[position].isHighSurrogate() && position + 1 < text.size() &&
                            text[position + 1].isLowSurrogate()
                        ? 2
                        : 1;
    return position;
}

} // namespace

QString shown(QStringView text)
{
    QString isolated;
    isolated.reserve(text.size() + 2);
    isolated.append(QChar(firstStrongIsolate));
    for (const QChar c : text)
        if (!isDirectionControl(c))
            isolated.append(c);
    isolated.append(QChar(popDirectionalIsolate));
    return isolated;
}

QString shown(QStringView text, qsizetype maximumLength)
{
    const qsizetype end = cutPosition(text, maximumLength);
    if (end == text.size())
        return shown(text);
    QString cut = shown(text.left(end));
    cut.insert(cut.size() - 1, u'…');
    return cut;
}

} // namespace plumora::PlumoraPeerText
