#pragma once

#include "PlumoraApp/Chat/DesktopChatAttachment.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

// The composer's attachments as the chip strip lists them, in order. Follows the list it is
// given; never changes it.
class ComposerAttachmentListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the desktop chat composer")

public:
    enum Role {
        // The attachment's id as text.
        attachmentIDRole = Qt::UserRole + 1,
        // The file name, or the name given to a pasted image.
        nameRole,
        // The loaded picture (a ComposerPicture); its image is null for other files.
        thumbnailRole,
        hasThumbnailRole,
        // The name as the chip shows it (see shownName).
        shownNameRole,
    };

    // A name of more than 18 characters shows as its first 15 and "...": the chip stays small
    // and the name's start, which tells files apart, stays whole.
    static QString shownName(const QString& name);

    explicit ComposerAttachmentListModel(QObject* parent = nullptr);

    void setAttachments(const std::vector<DesktopChatAttachment>& attachments);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<DesktopChatAttachment> m_attachments;
};

} // namespace plumora
