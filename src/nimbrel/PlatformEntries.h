#pragma once

#include "nimbrel/NimbrelError.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

class NimbrelHttp;

/// Fetches one platform entries feed (the description of an on-demand asset).
class ZRKPlatformManager : public QObject {
public:
    using Completion = std::function<void(std::optional<Json> entries, std::optional<NimbrelError> error)>;

    ZRKPlatformManager(NimbrelHttp& http, std::optional<std::string> url, QObject* parent = nullptr);
    const std::optional<std::string>& url() const { return m_url; }
    void setUrl(std::optional<std::string> url) { m_url = std::move(url); }

    /// Answers once: at once without an address, else after the feed arrived or failed.
    void requestPlatformEntries(Completion completion);

private:
    NimbrelHttp& m_http;
    std::optional<std::string> m_url;
};

} // namespace ostrel
