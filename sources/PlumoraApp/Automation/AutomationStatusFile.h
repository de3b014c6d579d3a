#pragma once

#include <QString>

namespace plumora {

// Appends `line` and a line feed, in UTF-8, to the status file at `path` (relative paths are
// taken from the current folder). A missing file is made readable by its owner only, since the
// lines can carry window titles and status text. The file is opened and closed for every line;
// nothing is locked and no folder is made. A line that cannot be written is dropped without a
// word: the runner reading the file judges what it finds. Main thread.
void appendAutomationStatus(const QString& line, const QString& path);

} // namespace plumora
