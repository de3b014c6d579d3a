#include "PlumoraApp/Chat/ComposerAttachmentListModel.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/ComposerPicture.h"

namespace plumora {

ComposerAttachmentListModel::ComposerAttachmentListModel(QObject* parent) : QAbstractListModel(parent) {}

QString ComposerAttachmentListModel::shownName(const QString& name)
{
    constexpr qsizetype longest = 18;
    constexpr qsizetype kept = 15;
    // Boundaries hold each character's start and then the end.
    const QList<qsizetype> boundaries = ChatTextCharacters::boundaries(name);
    if (boundaries.size() - 1 <= longest)
        return name;
    return name.left(boundaries.at(kept)) + QStringLiteral("...");
}

void ComposerAttachmentListModel::setAttachments(const std::vector<DesktopChatAttachment>& attachments)
{
    if (attachments == m_attachments)
        return;
    // The list is short and changes by whole user actions; a reset keeps the rows simple.
    beginResetModel();
    m_attachments = attachments;
    endResetModel();
}

int ComposerAttachmentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_attachments.size());
}

QVariant ComposerAttachmentListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DesktopChatAttachment& attachment = m_attachments[static_cast<std::size_t>(index.row())];
    switch (role) {
    case attachmentIDRole:
        return attachment.id.toString(QUuid::WithoutBraces);
    case nameRole:
    case Qt::DisplayRole:
        return attachment.name;
    case thumbnailRole:
        return QVariant::fromValue(ComposerPicture{attachment.thumbnail});
    case hasThumbnailRole:
        return !attachment.thumbnail.isNull();
    case shownNameRole:
        return shownName(attachment.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> ComposerAttachmentListModel::roleNames() const
{
    return {{attachmentIDRole, "attachmentID"},
            {nameRole, "name"},
            {thumbnailRole, "thumbnail"},
            {hasThumbnailRole, "hasThumbnail"},
            {shownNameRole, "shownName"}};
}

} // namespace plumora
