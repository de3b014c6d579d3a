#pragma once

// Fixture packs for the companion kit tests: files under tests/fixtures/packs, and small packs
// written into temporary folders.

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QString>

namespace plumora::testing {

// A path below tests/fixtures/packs.
QString packFixture(const QString& relative);
QByteArray readPackFixture(const QString& relative);
// tests/fixtures/packs/manifests/minimal.json, the eight required members only.
Json minimalManifest(const QString& id = QStringLiteral("pip"), const QString& displayName = QStringLiteral("Pip"));

void writeFile(const QString& path, const QByteArray& bytes);
// A pack folder holding `manifest` as its manifest.json; parents are created.
void writePack(const QString& folder, const Json& manifest);
// Copies a folder tree (files and folders only).
void copyTree(const QString& from, const QString& to);

} // namespace plumora::testing
