#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace plumora::testing {

// Every entry of a zip archive by its path; folders end in "/" and map to nothing. Throws
// IoError when the file is not a readable zip archive.
std::map<std::string, QByteArray> readZipEntries(const QString& path);

} // namespace plumora::testing
