/*
 * Carries pictures from the decoder's thread to the scene graph. A put leaves the newest frame in
 * the slot and posts an update to the item; the next updatePaintNode takes it and creates, refills
 * or deletes the node. The window's graphics API decides the kind of node, and so the type the old
 * one is cast to.
 */
#include "nimbrel/playback/PictureItem.h"

#include "foundation/Handover.h"
#include "nimbrel/playback/PictureNode.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace ostrel {

void PictureSlot::put(std::shared_ptr<const VideoFrame> frame) {
    std::optional<std::shared_ptr<const VideoFrame>> replaced;
    {
        const std::lock_guard lock(m_lock);
        replaced = std::exchange(m_waiting, std::move(frame));
        // Called with the lock held, so the item's destructor cannot run to its end between the
        // check of m_item and the post.
        wake();
    }
    // Let go of outside the lock: the last reference returns the picture to its decoder.
}

void PictureSlot::clear() {
    put(nullptr);
}

std::optional<std::shared_ptr<const VideoFrame>> PictureSlot::take() {
    const std::lock_guard lock(m_lock);
    // Leaves the slot without a value, so a repaint with no new picture, as after a resize, keeps
    // the one shown.
    return std::exchange(m_waiting, std::nullopt);
}

void PictureSlot::wake() {
    if (m_item)
        handover::post(m_item, [item = m_item] { item->update(); }); // dropped if the item goes first
}

PictureItem::PictureItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    const std::lock_guard lock(m_frames->m_lock);
    m_frames->m_item = this;
}

PictureItem::~PictureItem() {
    // The slot may outlive the item in other hands; from here on its wake finds no item.
    const std::lock_guard lock(m_frames->m_lock);
    m_frames->m_item = nullptr;
}

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return updatePaintedNode(static_cast<PaintedPictureNode*>(old));
    auto* node = static_cast<PictureNode*>(old);
    if (auto next = m_frames->take()) {
        const std::shared_ptr<const VideoFrame>& frame = *next;
        // A node's textures and shader are chosen for one layout when it is made, so another
        // layout needs a new node.
        if (node && (!frame || node->layout() != frame->layout)) {
            delete node;
            node = nullptr;
        }
        if (frame) {
            if (!node)
                node = new PictureNode(frame->layout);
            node->setFrame(frame);
        }
    }
    // Fitted on every pass, since the area can change without a new picture.
    if (node)
        node->setRect(fittedPicture(boundingRect(), node->pictureSize(), node->pixelAspect()));
    return node;
}

QSGNode* PictureItem::updatePaintedNode(PaintedPictureNode* node) {
    if (auto next = m_frames->take()) {
        if (!*next) {
            delete node;
            return nullptr;
        }
        if (!node)
            node = new PaintedPictureNode(window());
        node->setFrame(std::move(*next));
    }
    if (node)
        node->setRect(fittedPicture(boundingRect(), node->pictureSize(), node->pixelAspect()));
    return node;
}

void PictureItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // A move alone leaves boundingRect, and so the fit, as it was.
    if (now.size() != before.size())
        update();
}

} // namespace ostrel
