#pragma once
// The scene graph's settings, chosen before the application object exists. The bench's empty
// window takes the same ones, so that it is the same kind of window as the app's; its bare player
// takes the OpenGL ones, which its GStreamer sink needs.

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <utility>

namespace ostrel {

/// Whether the windows draw with the scene graph's own software renderer. Where the machine has no
/// graphics card (no render node of the kernel's direct rendering manager), OpenGL would be drawn
/// by the processor all the same, through Mesa's software rasteriser, which compiles a program for
/// each of the renderer's shaders and runs each frame through them: in a playing episode that held
/// some 40 MB more than this. The app's scene is flat (pictures, text, rectangles and the video's
/// picture), which the software renderer paints where the window changed. Either of Qt's own variables
/// (`QT_QUICK_BACKEND`, `QSG_RHI_BACKEND`) chooses instead. Decided once, before any window.
inline bool drawsWithSoftwareRenderer() {
    static const bool software = [] {
        if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            return qgetenv("QT_QUICK_BACKEND") == "software";
        if (qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
            return false;
        return QDir(QStringLiteral("/dev/dri"))
            .entryList({QStringLiteral("renderD*")}, QDir::System)
            .isEmpty();
    }();
    return software;
}

/// The app's own windows draw as the machine allows; the bench's bare player draws with OpenGL,
/// which its GStreamer sink needs.
enum class SceneGraph { asTheMachineAllows, openGL };

/// Once in a process, before its first window: later calls change nothing.
inline void applySceneGraphSettings(SceneGraph scene = SceneGraph::asTheMachineAllows) {
    static bool applied = false;
    if (std::exchange(applied, true))
        return;
    if (scene == SceneGraph::asTheMachineAllows && drawsWithSoftwareRenderer()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
    // OpenGL, whose context the web pages share.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The renderer keeps the resource bindings of the batches it lets go for reuse, by default up
    // to 1,024 of them: every screen made again, with new textures, adds a dozen, so a hundred
    // returns home held about 1.5 MB more. A smaller pool still serves a screen's own churn.
    if (!qEnvironmentVariableIsSet("QSG_RENDERER_SRB_POOL_THRESHOLD"))
        qputenv("QSG_RENDERER_SRB_POOL_THRESHOLD", "128");
    // The renderer draws opaque items first against a depth buffer, so that what lies beneath
    // them is skipped. Nearly all the app draws is blended (pictures fading in, text, the
    // player's overlays), and a software rasteriser pays for clearing and testing that buffer
    // on every frame: a playing video redraws the window with each picture. Drawn in order
    // without it, the window looks the same.
    if (!qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
    // Where the processor draws OpenGL (Mesa's software rasteriser), each frame is shared out to a
    // thread per core, which the render thread then waits for. The app's window is small: a frame
    // of it takes about a millisecond drawn on the render thread itself, and the handoffs cost
    // more than they share out (a playing episode took about half the processor time drawn so).
    // Read as the platform first opens OpenGL, before any window; other drivers ignore it.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
    // Small images (the icons) share one texture, which the renderer otherwise sizes to the
    // window: 512 by 1,024 pixels, 2 MB, made whole with the first icon. The icons shown at
    // once fill a small part of a quarter of that; a larger image gets a texture of its own.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "256");
        qputenv("QSG_ATLAS_HEIGHT", "256");
    }
}

} // namespace ostrel
