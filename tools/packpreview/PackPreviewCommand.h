#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora::packpreview {

// What the command line asked for: a pack's preview (optionally pointed at by its manifest), or
// one accessory variation's icon.
struct PackPreviewRequest
{
    QString packFolder;
    QString output = QStringLiteral("preview.png");
    int pixels = 420;
    double sampleTime = 0.35;
    bool updateManifest = false;
    QString accessoryID;
    QString variationID;
    QStringList skinReferences;
    QSet<QString> suppressedSlots;
};

// The request, or the reason the arguments make none (shown with the usage).
struct ParsedArguments
{
    std::optional<PackPreviewRequest> request;
    QString error;
};

ParsedArguments parseArguments(const QStringList& arguments);

// Renders and writes what was asked; returns the written file, or throws PlumoraError (the
// exporter's own errors, a pack that cannot be read, a manifest that cannot be written).
QString runPackPreview(const PackPreviewRequest& request);

extern const char* const usage;

} // namespace plumora::packpreview
