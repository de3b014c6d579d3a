#include "PackRenderFrames.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/Physics.h"
#include "PlumoraSkeletalRuntime/RenderCommand.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <limits>

#ifndef PLUMORA_BUILD_DIR
#define PLUMORA_BUILD_DIR ""
#endif

namespace plumora::renderfixtures {

PackFigure::PackFigure() = default;
PackFigure::~PackFigure() = default;
PackFigure::PackFigure(PackFigure&&) noexcept = default;
PackFigure& PackFigure::operator=(PackFigure&&) noexcept = default;

namespace {

QString packBuildDir()
{
    const QByteArray fromEnvironment = qgetenv("PLUMORA_BUILD_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(PLUMORA_BUILD_DIR)
                                     : QString::fromLocal8Bit(fromEnvironment);
}

QByteArray packFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString defaultPackFolder()
{
    return packBuildDir() + QStringLiteral("/resources/CompanionPacks/Mochi");
}

QString testPackFolder()
{
    return packBuildDir() + QStringLiteral("/test-resources/CompanionPacks/Pebble");
}

std::optional<PackFigure> loadPackFigure(const QString& packFolder)
{
    const QDir folder(packFolder);
    const QJsonObject spine = QJsonDocument::fromJson(packFileBytes(folder.filePath("manifest.json")))
                                  .object()["rendering"]
                                  .toObject()["spine"]
                                  .toObject();
    const QString atlasPath = folder.filePath(spine["atlasFile"].toString());
    const QByteArray atlasText = packFileBytes(atlasPath);
    const QByteArray skeletonText = packFileBytes(folder.filePath(spine["skeletonFile"].toString()));
    if (atlasText.isEmpty() || skeletonText.isEmpty())
        return std::nullopt;
    try {
        PackFigure figure;
        figure.atlas = skeletal::NativeSpineRuntimeSupport::loadAtlas(atlasText.toStdString());
        figure.pages = skeletal::NativeSpineRuntimeSupport::loadPageImages(
            *figure.atlas, QUrl::fromLocalFile(atlasPath), {}, QUrl::fromLocalFile(folder.absolutePath()));
        figure.data =
            skeletal::NativeSpineRuntimeSupport::loadSkeletonData(*figure.atlas, skeletonText.toStdString());
        figure.premultipliedAlpha = figure.atlas->isPma();
        figure.cache =
            std::make_shared<NativeSpineAtlasTextureCache>(figure.pages, figure.premultipliedAlpha);
        skeletal::NativeSpineRuntimeGate::withLock([&] {
            figure.drawable = std::make_unique<skeletal::SkeletonDrawable>(*figure.data);
            skeletal::Skin* skin = figure.data->defaultSkin;
            if (!skin && !figure.data->skins.empty())
                skin = figure.data->skins.front().get();
            figure.drawable->skeleton().setSkin(skin);
            figure.drawable->skeleton().setToSetupPose();
        });
        return figure;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<NativeSpineRenderPass> posedPasses(PackFigure& figure, const std::string& animation, double time)
{
    return skeletal::NativeSpineRuntimeGate::withLock([&] {
        skeletal::SkeletonDrawable& drawable = *figure.drawable;
        skeletal::Skeleton& skeleton = drawable.skeleton();
        skeleton.setToSetupPose();
        drawable.animationState().clearTracks();
        drawable.animationState().setAnimation(0, animation, true);
        drawable.animationState().update(static_cast<float>(time));
        drawable.animationState().apply(skeleton);
        drawable.animationStateEvents().reset();
        skeleton.update(static_cast<float>(time));
        skeleton.updateWorldTransform(skeletal::Physics::update);
        return collectRenderPasses(drawable.render(), figure.pages);
    });
}

std::vector<NativeSpineRenderPass> collectRenderPasses(const skeletal::RenderCommand* first,
                                                       const QList<QImage>& pages)
{
    std::vector<NativeSpineRenderPass> passes;
    int visited = 0;
    for (const skeletal::RenderCommand* command = first; command && visited < 8192;
         command = command->next, ++visited) {
        const int vertexCount = command->numVertices();
        if (command->atlasPage < 0 || command->atlasPage >= pages.size() || vertexCount <= 0 ||
            command->numIndices() <= 0 || command->uvs.size() < command->positions.size())
            continue;
        NativeSpineRenderPass pass;
        pass.image = pages[command->atlasPage];
        pass.atlasPageIndex = command->atlasPage;
        pass.blendMode = nativeSpineBlendMode(command->blendMode).value_or(NativeSpineBlendMode::normal);
        pass.vertices.reserve(command->indices.size());
        const bool hasColors = command->colors.size() >= static_cast<std::size_t>(vertexCount);
        for (std::uint16_t index : command->indices) {
            if (index >= vertexCount)
                continue;
            NativeSpineRenderVertex vertex;
            vertex.position = {command->positions[2 * index], -command->positions[2 * index + 1]};
            vertex.uv = {command->uvs[2 * index], command->uvs[2 * index + 1]};
            const std::uint32_t word = hasColors ? command->colors[index] : 0xFFFFFFFFu;
            if (word != 0xFFFFFFFFu) {
                vertex.color = {((word >> 16) & 0xFF) / 255.0f, ((word >> 8) & 0xFF) / 255.0f,
                                (word & 0xFF) / 255.0f, (word >> 24) / 255.0f};
            }
            pass.vertices.push_back(vertex);
        }
        passes.push_back(std::move(pass));
    }
    return passes;
}

namespace {

struct PassBounds
{
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;

    void add(const std::vector<NativeSpineRenderPass>& passes)
    {
        for (const NativeSpineRenderPass& pass : passes) {
            for (const NativeSpineRenderVertex& vertex : pass.vertices) {
                minX = std::min<double>(minX, vertex.position[0]);
                maxX = std::max<double>(maxX, vertex.position[0]);
                minY = std::min<double>(minY, vertex.position[1]);
                maxY = std::max<double>(maxY, vertex.position[1]);
            }
        }
    }
};

NativeSpineRenderFrame fittedInto(const std::vector<NativeSpineRenderPass>& passes, const PassBounds& bounds,
                                  QSizeF size)
{
    NativeSpineRenderFrame frame;
    frame.size = size;
    if (bounds.minX > bounds.maxX)
        return frame;
    const double padX = std::max((bounds.maxX - bounds.minX) * 0.055, 8.0);
    const double padTop = std::max((bounds.maxY - bounds.minY) * 0.1, 12.0);
    const QRectF fit(bounds.minX - padX, bounds.minY, bounds.maxX - bounds.minX + 2 * padX,
                     bounds.maxY - bounds.minY + padTop);
    const double scale =
        std::min(size.width() / std::max(1.0, fit.width()), size.height() / std::max(1.0, fit.height()));
    const double translateX = (size.width() - fit.width() * scale) / 2 - fit.left() * scale;
    const double translateY = -fit.top() * scale;
    frame.passes = passes;
    for (NativeSpineRenderPass& pass : frame.passes) {
        for (NativeSpineRenderVertex& vertex : pass.vertices) {
            vertex.position = {static_cast<float>(vertex.position[0] * scale + translateX),
                               static_cast<float>(vertex.position[1] * scale + translateY)};
        }
    }
    return frame;
}

} // namespace

NativeSpineRenderFrame fittedFrame(const std::vector<NativeSpineRenderPass>& passes, QSizeF size)
{
    PassBounds bounds;
    bounds.add(passes);
    return fittedInto(passes, bounds, size);
}

QImage posedPicture(PackFigure& figure, const std::string& animation, double time, QSizeF size)
{
    const NativeSpineRenderFrame frame = fittedFrame(posedPasses(figure, animation, time), size);
    return NativeSpineSnapshotRenderer::render(frame, size, figure.cache->premultipliedPages(),
                                               figure.premultipliedAlpha);
}

std::vector<NativeSpineRenderFrame> fittedLoop(const std::vector<std::vector<NativeSpineRenderPass>>& poses,
                                               QSizeF size)
{
    PassBounds bounds;
    for (const auto& passes : poses)
        bounds.add(passes);
    std::vector<NativeSpineRenderFrame> frames;
    frames.reserve(poses.size());
    for (const auto& passes : poses)
        frames.push_back(fittedInto(passes, bounds, size));
    return frames;
}

PackFrameSource::PackFrameSource(PackFigure figure, std::string animation)
    : m_figure(std::move(figure)), m_animation(std::move(animation))
{
}

NativeSpineFrameResult PackFrameSource::frame(const NativeSpineFrameRequest& request)
{
    ++m_frameCount;
    if (!(request.drawableSize.width() > 0) || !(request.drawableSize.height() > 0))
        return {};
    auto frame = std::make_shared<NativeSpineRenderFrame>(
        fittedFrame(posedPasses(m_figure, m_animation, request.time), request.drawableSize));
    if (frame->passes.empty())
        return {};
    bool changed = !m_last || m_last->size != frame->size || m_last->passes.size() != frame->passes.size();
    for (std::size_t i = 0; !changed && i < frame->passes.size(); ++i) {
        changed = frame->passes[i].vertices != m_last->passes[i].vertices ||
                  frame->passes[i].blendMode != m_last->passes[i].blendMode ||
                  frame->passes[i].atlasPageIndex != m_last->passes[i].atlasPageIndex;
    }
    if (!changed)
        return {m_last, false};
    m_last = frame;
    return {m_last, true};
}

} // namespace plumora::renderfixtures
