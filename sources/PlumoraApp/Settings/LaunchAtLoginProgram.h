#pragma once

#include <QString>

#include <optional>

namespace plumora {

class UpdateInstallation;

// The program a login item starts, for the program running from `executablePath`: the user
// install's launcher (through `current`, so the entry outlives updates), or the program itself
// where a package put it. None for a build tree or a loose copy: a login item must never start
// whatever a developer last built, nor a copy that may be gone by the next login.
std::optional<QString> launchAtLoginProgram(const QString& executablePath);
// The same decision for a program whose install is known.
std::optional<QString> launchAtLoginProgram(const UpdateInstallation& installation, const QString& program);

// Whether `path` lies in a CMake build tree: its folder, or one above it, holds a CMakeCache.txt.
bool isInsideCMakeBuildTree(const QString& path);

} // namespace plumora
