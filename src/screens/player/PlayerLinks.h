#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace ostrel {

/// A page or request address from a server: parsed strictly, http or https with a host, else none.
std::optional<QUrl> webLink(const QString& text);
std::optional<QUrl> webLink(const QUrl& url);
/// A link handed to the system: a web address, or an app-store or app link; never a file.
std::optional<QUrl> externalLink(const QUrl& url);

} // namespace ostrel
