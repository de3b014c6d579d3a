#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using plumora::testing::fixturePath;
using plumora::testing::sourcePath;

// A file the case writes into a copy of the fixture tree, replacing one of the same path.
struct TreeFile
{
    const char* path;
    const char* text;
};

struct BoundaryCase
{
    const char* name;
    std::vector<TreeFile> files;
    // Empty when the check passes; otherwise a part of the line that names the fault.
    const char* fault;
};

struct CheckResult
{
    int exitCode = -1;
    QString errors;
};

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator entries(from, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

CheckResult runCheck(const QString& tree)
{
    QProcess check;
    check.start(QStringLiteral("bash"),
                {sourcePath(QStringLiteral("tools/check-module-boundaries.sh")), tree});
    if (!check.waitForFinished(60'000))
        return {};
    return {check.exitCode(), QString::fromUtf8(check.readAllStandardError())};
}

class ModuleBoundaries : public ::testing::TestWithParam<BoundaryCase>
{
};

TEST_P(ModuleBoundaries, CheckNamesTheFault)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(copyTree(fixturePath(QStringLiteral("module-boundaries")), tree.path()));
    for (const TreeFile& file : GetParam().files)
        ASSERT_TRUE(writeFile(tree.filePath(QString::fromUtf8(file.path)), file.text));

    const CheckResult result = runCheck(tree.path());

    if (GetParam().fault == nullptr) {
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    } else {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errors.contains(QString::fromUtf8(GetParam().fault)))
            << result.errors.toStdString();
    }
}

const char* const kLowDependingOnHigh =
    "plumora_add_feature(NAME Low DEPENDS PlumoraAppSupport PlumoraAppHigh)\n";
const char* const kLowIncludingHigh = "#include \"PlumoraApp/High/High.h\"\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleBoundaries,
    ::testing::Values(
        BoundaryCase{"libraryUsingOnlyRowsBelowPasses", {}, nullptr},
        BoundaryCase{"includeOfAHigherLibrary",
                     {{"sources/PlumoraApp/Low/Low.cpp", kLowIncludingHigh},
                      {"sources/PlumoraApp/Low/CMakeLists.txt", kLowDependingOnHigh}},
                     "features 1 may not include PlumoraApp/High/High.h (features 2, a row above it)"},
        BoundaryCase{"includeOfALibraryOfTheSameRow",
                     {{"sources/PlumoraApp/Low/Low.cpp", "#include \"PlumoraApp/Side/Side.h\"\n"},
                      {"sources/PlumoraApp/Low/CMakeLists.txt",
                       "plumora_add_feature(NAME Low DEPENDS PlumoraAppSupport PlumoraAppSide)\n"}},
                     "features 1 may not include PlumoraApp/Side/Side.h (features 1, its own row)"},
        BoundaryCase{
            "includeOfALayerTheRowDoesNotAllow",
            {{"sources/PlumoraApp/High/Backend.cpp", "#include \"PlumoraLocalBackend/LocalBackend.h\"\n"},
             {"sources/PlumoraApp/High/CMakeLists.txt",
              "plumora_add_feature(NAME High DEPENDS PlumoraAppSupport PlumoraAppLow PlumoraAppSide "
              "PlumoraLocalBackend QML_DEPENDS Plumora.Low)\n"}},
            "(local backend, a layer it may not use)"},
        BoundaryCase{"dependencyOnAHigherLibraryWithoutAnInclude",
                     {{"sources/PlumoraApp/Low/CMakeLists.txt", kLowDependingOnHigh}},
                     "features 1 may not depend on PlumoraAppHigh (features 2, a row above it)"},
        BoundaryCase{
            "qmlModuleOfAHigherLibrary",
            {{"sources/PlumoraApp/Low/CMakeLists.txt",
              "plumora_add_feature(NAME Low DEPENDS PlumoraAppSupport QML_DEPENDS Plumora.High)\n"}},
            "features 1 may not name the QML module of PlumoraApp/High (features 2, a row above it)"},
        BoundaryCase{
            "viewImportingTheQmlModuleOfAHigherLibrary",
            {{"sources/PlumoraApp/Low/LowView.qml", "import QtQuick\nimport Plumora.High\n\nItem {}\n"}},
            "LowView.qml:2: features 1 may not import the QML module of PlumoraApp/High (features 2, a "
            "row above it)"},
        BoundaryCase{
            "viewImportingTheQmlModuleOfALowerLibraryPasses",
            {{"sources/PlumoraApp/High/HighView.qml", "import QtQuick\nimport Plumora.Low\n\nItem {}\n"}},
            nullptr},
        BoundaryCase{
            "includeOfALibraryTheListDoesNotDeclare",
            {{"sources/PlumoraApp/High/CMakeLists.txt",
              "plumora_add_feature(NAME High DEPENDS PlumoraAppSupport PlumoraAppLow)\n"}},
            "includes PlumoraApp/Side/Side.h but sources/PlumoraApp/High/CMakeLists.txt does not declare "
            "PlumoraAppSide"},
        BoundaryCase{
            "dependencyNamedOnlyInAComment",
            {{"sources/PlumoraApp/High/CMakeLists.txt", "# Uses PlumoraAppSide.\nplumora_add_feature(NAME "
                                                        "High DEPENDS PlumoraAppSupport PlumoraAppLow)\n"}},
            "does not declare PlumoraAppSide"},
        BoundaryCase{"subLibraryInItsParentsRow",
                     {{"sources/PlumoraApp/High/Part/CMakeLists.txt",
                       "plumora_add_feature(NAME High.Part DEPENDS PlumoraAppSupport)\n"},
                      {"sources/PlumoraApp/High/Part/Part.h", "#pragma once\n"}},
                     "the library PlumoraAppHighPart has no row of its own"},
        BoundaryCase{"sourceFolderInNoRow",
                     {{"sources/PlumoraApp/Stray/Stray.h", "#pragma once\n"}},
                     "sources/PlumoraApp/Stray/Stray.h: its folder is in no row"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
