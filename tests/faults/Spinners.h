#pragma once

#include <QString>

#include <vector>

class QQuickItem;

namespace ostrel::testing {

/// The busy indicators still turning under `root` that the viewer can see, by their place in the
/// scene ("/AppWindow/.../showLoading"): the app's spinner, whatever is made from it (a file or a
/// component whose root is one, an instance with properties of its own), and Qt's busy indicator.
/// One that is hidden, or under a layer faded out to nothing, does not count.
std::vector<QString> turningSpinners(QQuickItem* root);

} // namespace ostrel::testing
