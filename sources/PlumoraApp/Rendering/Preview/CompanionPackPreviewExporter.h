#pragma once

#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

namespace plumora {

class CompanionPack;

// Why the exporter wrote nothing: it had no picture, only the pack's own picture, or could not
// encode it. `name` is the pack id, or pack id:accessory id:variation id for accessory icons.
class CompanionPreviewExportError : public PlumoraError
{
public:
    enum class Kind {
        unavailable,
        compatibilityFallbackUsed,
        pngEncodingFailed,
    };

    CompanionPreviewExportError(Kind kind, QString name);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    // The user-facing description (also what()).
    QString description() const;

private:
    Kind m_kind;
    QString m_name;
};

// The authoring side of pack previews: renders a normalised preview of a pack, or an icon of the
// companion wearing one accessory variation, and writes it as PNG into the pack's own folder.
// Only genuine scene renders are written, never the pack's compatibility picture. Every target
// is resolved inside the pack folder; a path or id that would leave it is refused with IoError
// before anything is rendered. Files are replaced atomically. Synchronous, stateless; the scene
// loads, skin changes and poses hold the runtime gate.
namespace CompanionPackPreviewExporter {

inline constexpr const char* accessoryIconsFolder = "accessory-icons";

// CompanionPreviewRenderer::render, uncached.
CompanionPreviewSnapshot renderPreview(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                       const NativeSpineSemanticCatalogBuilder& semantics = {});

// Writes the pack's preview to `relativePath` inside its folder, creating missing folders, and
// returns the file's URL. Throws CompanionPreviewExportError, or IoError for a path that leaves
// the pack folder and for a folder or file that cannot be written.
QUrl writeNormalizedPreview(const CompanionPack& pack, const QString& relativePath,
                            const CompanionPreviewStyle& style,
                            const NativeSpineSemanticCatalogBuilder& semantics = {});

// The pack's manifest pointing at `previewFile`, without a preview region; unchanged when it has
// no skeletal rendering record. Writes nothing.
CompanionPackManifest refreshedManifest(const CompanionPack& pack, const QString& previewFile);

// The figure wearing `skinReferences` with `suppressedSlots` emptied, from a fresh scene; no
// fallback to the pack's picture.
CompanionPreviewSnapshot renderAccessoryPreview(const CompanionPack& pack, const QStringList& skinReferences,
                                                const QSet<QString>& suppressedSlots,
                                                const CompanionPreviewStyle& style,
                                                const NativeSpineSemanticCatalogBuilder& semantics = {});

// Writes accessory-icons/<accessoryID>--<variationID>.png in the pack folder, replacing an
// earlier icon, and returns its URL. Throws like writeNormalizedPreview; ids that are not a
// single file-name part are refused.
QUrl writeAccessoryPreview(const CompanionPack& pack, const QString& accessoryID, const QString& variationID,
                           const QStringList& skinReferences, const QSet<QString>& suppressedSlots,
                           const CompanionPreviewStyle& style,
                           const NativeSpineSemanticCatalogBuilder& semantics = {});

} // namespace CompanionPackPreviewExporter

} // namespace plumora
