#pragma once
// The scene graph's compiled shader programs, kept in the app's own cache folder.

#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace ostrel {

/// Makes the scene graph load the programs it compiled in an earlier run from the app's cache
/// folder and save them there as the window goes. Left to itself it shares one folder with every
/// Qt program of the user; while other programs rewrite its entries, the app's launches find
/// them unusable and compile every shader again, which under a software rasteriser holds some
/// 6 MB more for as long as the app runs.
/// Call before the first window's graphics are chosen. A cache named in the environment the
/// process started with is kept; a later launch in the same process takes its own folder.
inline void keepCompiledShadersIn(const QString& cacheFolder) {
    static const bool namedOutside = qEnvironmentVariableIsSet("QSG_RHI_PIPELINE_CACHE_LOAD") ||
                                     qEnvironmentVariableIsSet("QSG_RHI_PIPELINE_CACHE_SAVE");
    if (namedOutside || !DataFolder::ensure(cacheFolder))
        return;
    const QString file = QDir(cacheFolder).filePath(QStringLiteral("scene-graph-programs"));
    // Before the first save there is nothing to load, and the scene graph warns of a missing file.
    if (QFileInfo::exists(file))
        qputenv("QSG_RHI_PIPELINE_CACHE_LOAD", file.toLocal8Bit());
    else
        qunsetenv("QSG_RHI_PIPELINE_CACHE_LOAD");
    qputenv("QSG_RHI_PIPELINE_CACHE_SAVE", file.toLocal8Bit());
}

} // namespace ostrel
