#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>

namespace plumora {

namespace {

const QString brandFolder = QStringLiteral("Brand");
const QString integrationsFolder = QStringLiteral("Brand/ThirdParty/Integrations");

bool isPlainSegment(const QString& segment)
{
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..") &&
           !segment.contains(QLatin1Char('/')) && !segment.contains(QLatin1Char('\\'));
}

} // namespace

PlumoraBrandAssets::PlumoraBrandAssets(ResourceBundle bundle, ApplicationIcon applicationIcon)
    : m_bundle(std::move(bundle)), m_applicationIcon(std::move(applicationIcon))
{
}

std::optional<QString> PlumoraBrandAssets::findFile(const QString& name, const QString& extension,
                                                    const QString& folder) const
{
    ++m_lookups;
    const QString fileName = name + QLatin1Char('.') + extension;
    // Names come from callers and slugs from the backend: they never leave the bundle.
    if (!isPlainSegment(name) || !isPlainSegment(fileName))
        return std::nullopt;
    QString inFolder = m_bundle.folder();
    for (const QString& segment : folder.split(QLatin1Char('/'))) {
        if (!isPlainSegment(segment))
            return std::nullopt;
        inFolder += QLatin1Char('/') + segment;
    }
    inFolder += QLatin1Char('/') + fileName;
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    QDirIterator anywhere(m_bundle.folder(), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    if (anywhere.hasNext())
        return anywhere.next();
    return std::nullopt;
}

std::optional<QImage> PlumoraBrandAssets::loadImage(const QString& name, const QString& extension,
                                                    const QString& folder) const
{
    const std::optional<QString> path = findFile(name, extension, folder);
    if (!path)
        return std::nullopt;
    QImage image(*path);
    if (image.isNull())
        return std::nullopt;
    return image;
}

const std::optional<QImage>& PlumoraBrandAssets::menuBarGlyph()
{
    if (!m_menuBarGlyph)
        m_menuBarGlyph = loadImage(QStringLiteral("FablewispIconBar"), QStringLiteral("svg"), brandFolder);
    return *m_menuBarGlyph;
}

std::optional<QString> PlumoraBrandAssets::menuBarGlyphPath() const
{
    return findFile(QStringLiteral("FablewispIconBar"), QStringLiteral("svg"), brandFolder);
}

std::optional<QImage> PlumoraBrandAssets::applicationIcon(QSize size) const
{
    std::optional<QImage> source =
        loadImage(QStringLiteral("FablewispIcon"), QStringLiteral("png"), brandFolder);
    if (!source && m_applicationIcon)
        source = m_applicationIcon();
    if (!source || size.isEmpty())
        return std::nullopt;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), *source);
    return result;
}

std::optional<QImage> PlumoraBrandAssets::logo() const
{
    return loadImage(QStringLiteral("FablewispLogo"), QStringLiteral("png"), brandFolder);
}

const std::optional<QImage>& PlumoraBrandAssets::integrationIcon(const QString& slug)
{
    const auto cached = m_integrationIcons.constFind(slug);
    if (cached != m_integrationIcons.constEnd())
        return *cached;
    return *m_integrationIcons.insert(slug, loadImage(slug, QStringLiteral("png"), integrationsFolder));
}

const std::optional<QString>& PlumoraBrandAssets::integrationIconFile(const QString& slug)
{
    const auto cached = m_integrationIconFiles.constFind(slug);
    if (cached != m_integrationIconFiles.constEnd())
        return *cached;
    std::optional<QString> file = findFile(slug, QStringLiteral("png"), integrationsFolder);
    // A file that does not decode is no icon: the view falls back as it would without one.
    if (file && QImage(*file).isNull())
        file.reset();
    return *m_integrationIconFiles.insert(slug, std::move(file));
}

} // namespace plumora
