#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// The brand images in the resource bundle: the tray glyph, the application icon, the logo on
// desktop photos and the icons of outside-service integrations. A missing or undecodable file is
// an absent image and never an error.
class PlumoraBrandAssets
{
public:
    // The application's own icon, the fallback of applicationIcon().
    using ApplicationIcon = std::function<std::optional<QImage>()>;

    PlumoraBrandAssets(ResourceBundle bundle, ApplicationIcon applicationIcon);

    // Loaded on first use and kept.
    const std::optional<QImage>& menuBarGlyph();
    // The path of the tray glyph's file, for the status item's icon.
    std::optional<QString> menuBarGlyphPath() const;
    // The brand icon, else the application's own icon, stretched to exactly `size`.
    std::optional<QImage> applicationIcon(QSize size) const;
    // Looked up afresh on every read.
    std::optional<QImage> logo() const;
    // Remembered per slug, misses included: a slug is looked up in the bundle once.
    const std::optional<QImage>& integrationIcon(const QString& slug);
    // The file of that icon, for a view that loads it by address; remembered the same way.
    const std::optional<QString>& integrationIconFile(const QString& slug);

    // Files looked up in the bundle so far.
    int lookups() const { return m_lookups; }

private:
    // `name.extension` in `folder` (nested, '/'-separated), else anywhere in the bundle.
    std::optional<QString> findFile(const QString& name, const QString& extension,
                                    const QString& folder) const;
    std::optional<QImage> loadImage(const QString& name, const QString& extension,
                                    const QString& folder) const;

    ResourceBundle m_bundle;
    ApplicationIcon m_applicationIcon;
    std::optional<std::optional<QImage>> m_menuBarGlyph;
    QHash<QString, std::optional<QImage>> m_integrationIcons;
    QHash<QString, std::optional<QString>> m_integrationIconFiles;
    mutable int m_lookups = 0;
};

} // namespace plumora
