#pragma once

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace ostrel {

/// What building records from documents needs, copied for the writer thread.
struct BuildContext {
    QUrl imageBaseUrl;
    std::string channel;
    double now = 0; ///< seconds since 1970, fixed for one write
    /// Warms the image cache; called from the writer thread, so it must hand over, not load.
    std::function<void(std::vector<QUrl>)> prefetchImages;
};

} // namespace ostrel
