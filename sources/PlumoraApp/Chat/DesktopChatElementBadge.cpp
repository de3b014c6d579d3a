#include "PlumoraApp/Chat/DesktopChatElementBadge.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

namespace plumora::DesktopChatElementBadge {

namespace {

QString firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

} // namespace

QString initials(const QString& displayName)
{
    static const QRegularExpression separators(QStringLiteral("[ _-]"));
    const QStringList pieces = displayName.split(separators, Qt::SkipEmptyParts);
    QString result;
    for (qsizetype i = 0; i < pieces.size() && i < 2; ++i)
        result += firstCharacter(pieces[i]);
    if (pieces.isEmpty())
        result = firstCharacter(displayName);
    return result.toUpper();
}

QString friendInitials(const QList<PlumoraMenuFriend>& roster, const QString& friendID)
{
    for (const PlumoraMenuFriend& row : roster)
        if (row.id == friendID)
            return initials(row.displayName);
    return QStringLiteral("?");
}

DesktopChatTargetBadgeLook look(const Inputs& inputs)
{
    DesktopChatTargetBadgeLook badge;
    switch (inputs.target.kind()) {
    case DesktopChatTarget::Kind::companion:
        badge.kind = QStringLiteral("companion");
        badge.fillOpacity = 0.56;
        badge.showsPicture = inputs.hasCompanionPicture;
        if (!inputs.hasCompanionPicture && inputs.packSymbol)
            badge.symbol = *inputs.packSymbol;
        break;
    case DesktopChatTarget::Kind::friendChat: {
        const QString friendID = *inputs.target.friendID();
        badge.kind = QStringLiteral("friend");
        badge.fillOpacity = 0.58;
        badge.initials = friendInitials(inputs.roster, friendID);
        for (const PlumoraMenuFriend& row : inputs.roster)
            if (row.id == friendID) {
                badge.showsPresenceDot = row.availability == PlumoraMenuFriendAvailability::online;
                break;
            }
        break;
    }
    case DesktopChatTarget::Kind::community:
        badge.kind = QStringLiteral("community");
        badge.fillOpacity = 0.54;
        badge.symbol = *inputs.target.channel() == PlumoraCommunityChatChannel::general
                           ? QStringLiteral("bubble.left.fill")
                           : QStringLiteral("questionmark.circle.fill");
        break;
    }
    return badge;
}

QImage framedPicture(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    int left = rgba.width(), top = rgba.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (line[x * 4 + 3] <= 8)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return picture;
    const QRect visible(QPoint(left, top), QPoint(right, bottom));
    const int longer = std::max(visible.width(), visible.height());
    const int margin = std::max(8, static_cast<int>(std::ceil(0.12 * longer)));
    const int side = longer + 2 * margin;
    QImage framed(side, side, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage(QPoint((side - visible.width()) / 2, (side - visible.height()) / 2), rgba, visible);
    painter.end();
    return framed;
}

} // namespace plumora::DesktopChatElementBadge
