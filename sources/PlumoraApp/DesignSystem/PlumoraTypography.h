#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QFont>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace plumora {

// The one type scale of the application: one typeface (Plus Jakarta Sans) in three faces, twelve
// named styles and fonts at any size. Sizes are logical pixels, the units every layout uses: a
// point size would be scaled by the screen's DPI (a third larger at 96 DPI) and wrap text that the
// layouts give one line. Qt picks a face by family and weight, so each face is a
// weight of the one family; the committed static files stand in for the variable font's named
// instances.
namespace PlumoraTypography {

inline constexpr auto familyName = "Plus Jakarta Sans";

// The faces the application draws with.
enum class JakartaWeight { regular, semibold, bold };

enum class Style {
    headline,
    sectionTitle,
    sectionTitleBold,
    callout,
    body,
    bodyStrong,
    label,
    bubble,
    meta,
    caption,
    micro,
    eyebrow,
};

// The file of the face in the resource bundle, without extension ("PlusJakartaSans-Bold").
QString faceFileName(JakartaWeight weight);
// The Qt weight the face is registered under.
QFont::Weight qtWeight(JakartaWeight weight);
// Bold, extra bold and black take the bold face; semibold and medium the semibold face; every
// other weight, named or not, the regular face.
JakartaWeight jakartaWeight(int qtWeight);

struct StyleLook
{
    JakartaWeight weight;
    int pixelSize;
};
StyleLook styleLook(Style style);

// The named style; registers the typeface first.
QFont font(Style style);
// The named style without registering the typeface, for a font that is only measured or drawn
// later by code that calls ensureRegistered() first: launch then pays for the typeface (and the
// system's font configuration) only once text is first laid out.
QFont unregisteredFont(Style style);
// The typeface at any pixel size (rounded to whole pixels, at least 1) for any weight; registers
// the typeface first.
QFont rounded(qreal pixelSize, int weight = QFont::Normal);

// Registers the three faces for this process, once; later calls do nothing.
void ensureRegistered();

} // namespace PlumoraTypography

// Registers the typeface's faces found in a resource bundle: "Fonts/" first, then the top
// level. A missing file or a refused registration is written to standard output and the program
// runs on; registration is never retried.
class TypefaceRegistration
{
public:
    // Registers one font file; answers Qt's font id (negative on failure).
    using AddFont = std::function<int(const QString& path)>;
    using Print = std::function<void(const QString& line)>;

    TypefaceRegistration(ResourceBundle bundle, AddFont addFont, Print print);

    // The first call registers; the others do nothing. Safe from several threads.
    void ensureRegistered();
    // Files that were handed to addFont.
    int filesRegistered() const { return m_filesRegistered; }

private:
    void registerFaces();

    ResourceBundle m_bundle;
    AddFont m_addFont;
    Print m_print;
    std::once_flag m_once;
    int m_filesRegistered = 0;
};

} // namespace plumora
