#pragma once

#include <QString>

namespace plumora {

// An object's name inside its bucket ("<user id>/avatar.jpg"). Names are data, never file-system
// paths, but one that reads like a way out of a folder is refused all the same, as the hosted
// service refuses it: no empty name, no leading slash, no empty, "." or ".." segment, no
// control character (NUL included) and no backslash.
namespace LocalObjectPath {

// The longest name, in UTF-8 bytes.
constexpr qsizetype maxBytes = 1024;

bool isValid(const QString& path);
// The first segment: the folder whose owner may write the object.
QString folderOf(const QString& path);

} // namespace LocalObjectPath

} // namespace plumora
