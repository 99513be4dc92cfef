#pragma once

#include "nimbrel/playback/VideoFrame.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

class PaintedPictureNode;

/// Where the decoder's thread leaves each picture for its item, which takes the latest as it draws.
/// The item and the pipeline share it, so either may go first.
class PictureSlot {
public:
    /// Any thread: the newest picture, in place of one not drawn yet, which is let go; the item is
    /// asked to draw it.
    void put(std::shared_ptr<const VideoFrame> frame);
    /// Any thread: the item draws nothing until the next picture, and lets go of the one it shows.
    void clear();
    /// On the render thread, the GUI thread waiting: what came since the last call, if anything; a
    /// null frame after a clear.
    std::optional<std::shared_ptr<const VideoFrame>> take();

private:
    friend class PictureItem;
    void wake(); // under m_lock

    std::mutex m_lock;
    std::optional<std::shared_ptr<const VideoFrame>> m_waiting; // guarded by m_lock
    QQuickItem* m_item = nullptr;                               // guarded by m_lock
};

/// Draws the decoder's YUV pictures as they are, letterboxed in its area: their planes become
/// single-channel textures on the render thread, and a shader turns them into colours only where
/// the picture is drawn. Where the window draws with Qt's software renderer, each picture becomes
/// an image instead.
class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PictureItem(QQuickItem* parent = nullptr);
    ~PictureItem() override;

    std::shared_ptr<PictureSlot> frames() const { return m_frames; }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    QSGNode* updatePaintedNode(PaintedPictureNode* node);

    std::shared_ptr<PictureSlot> m_frames = std::make_shared<PictureSlot>();
};

} // namespace ostrel
