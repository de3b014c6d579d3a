#include "PlumoraApp/Chat/PromptOutsideText.h"

namespace plumora::PromptOutsideText {

QString bounded(const QString& text, qsizetype limit)
{
    QString line = text;
    for (QChar& character : line) {
        const QChar::Category category = character.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            character = u' ';
    }
    line = line.simplified();
    if (limit <= 0)
        return {};
    if (line.size() <= limit)
        return line;
    qsizetype cut = limit - 1;
    if (cut > 0 && line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut).trimmed() + QChar(0x2026);
}

} // namespace plumora::PromptOutsideText
