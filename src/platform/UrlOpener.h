#pragma once

#include "foundation/Result.h"

#include <QUrl>

#include <vector>

namespace ostrel {

/// Hands web addresses to the system (the user's browser). Only absolute http and https
/// URLs with a host go out; file:, other schemes and scheme-less text are refused with an
/// unsupportedURLScheme error.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual Result<void> open(const QUrl& url) = 0;

    /// Whether open() would hand the URL on; the error says why not.
    static Result<void> check(const QUrl& url);
};

/// Opens URLs with the desktop's handler.
class SystemUrlOpener final : public UrlOpener {
public:
    Result<void> open(const QUrl& url) override;
};

/// Keeps the URLs it would have opened (tests, and headless runs that must not start a browser).
class RecordingUrlOpener final : public UrlOpener {
public:
    Result<void> open(const QUrl& url) override;
    const std::vector<QUrl>& opened() const { return m_opened; }

private:
    std::vector<QUrl> m_opened;
};

} // namespace ostrel
