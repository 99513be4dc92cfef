#pragma once

#include "config/AppConfiguration.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace ostrel {

class ModalStack;
class UrlOpener;

/// A link from a remote document may leave the app only as a web address: http or https
/// with a host. `file:`, scheme-less and other schemes are refused.
bool isSafeWebLink(const QUrl& url);

/// The alert that asks the user to update. Shown whenever the configuration asks for it (at
/// launch, after a fetch, on every return to the foreground), never two at once. Its button
/// opens the store page, then the alert stays away until the app comes back.
class ForcedUpdateAlert {
public:
    ForcedUpdateAlert(ModalStack& modals, UrlOpener& opener);

    /// Shows the alert when `record` asks for it.
    void displayIfNecessary(const std::optional<ForcedUpdateDTO>& record);
    void display(const ForcedUpdateDTO& record);
    bool isShown() const { return m_alertId != 0; }

private:
    ModalStack& m_modals;
    UrlOpener& m_opener;
    int m_alertId = 0;
};

} // namespace ostrel
