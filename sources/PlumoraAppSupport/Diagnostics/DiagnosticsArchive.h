#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"
#include "PlumoraAppSupport/Errors.h"

#include <QString>

// The export: the whole journal and a manifest in one zip archive, written with libarchive.
namespace plumora {

// The export's archive could not be made; `status` is the archive library's error number.
class DiagnosticsArchiveError : public IoError
{
public:
    DiagnosticsArchiveError(const QString& path, int status, const QString& message);
    int status() const { return m_status; }

private:
    int m_status;
};

namespace DiagnosticsArchive {

// Writes every folder and file under `root` (links left out) and `manifest` into one zip archive
// at `destination` (".zip" added when it has another extension) and returns where. The archive
// is written beside it and then renamed over it, so an archive already there survives a
// failure. Throws IoError (DiagnosticsArchiveError when the archive itself cannot be made).
QString write(const QString& root, const QString& destination, const DiagnosticsExportManifest& manifest);

} // namespace DiagnosticsArchive

} // namespace plumora
