#pragma once

#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/NimbrelError.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace ostrel {

class NimbrelHttp;
class NimbrelFileCache;

/// A load's outcome: a configuration, an error, or (never both) neither.
using NimbrelConfigurationError = std::variant<NimbrelError, PlatformError>;
using NimbrelConfigurationCompletion =
    std::function<void(std::optional<NimbrelConfiguration>, std::optional<NimbrelConfigurationError>)>;

/// Fetches the configuration document of an app key.
class NimbrelConfigurationLoader {
public:
    virtual ~NimbrelConfigurationLoader() = default;
    virtual void load(const std::string& appKey, const std::string& secret, const std::string& servicesBase,
                      NimbrelConfigurationCompletion completion) = 0;
};

/// The HTTP loader: a conditional GET with the cached document's tag; an unchanged document is
/// read from the cache, a new one stored there. Answers once, on the GUI thread, after returning.
class NimbrelHTTPConfigurationLoader final : public QObject, public NimbrelConfigurationLoader {
public:
    NimbrelHTTPConfigurationLoader(NimbrelHttp& http, NimbrelFileCache& cache, std::string clientName);
    void load(const std::string& appKey, const std::string& secret, const std::string& servicesBase,
              NimbrelConfigurationCompletion completion) override;

    static constexpr const char* kSdkVersion = "3.3.17.4";

private:
    NimbrelHttp& m_http;
    NimbrelFileCache& m_cache;
    std::string m_clientName;
};

/// Percent-encodes what may not appear anywhere in a URL; reserved characters pass.
std::string percentEncodeForUrl(const std::string& text);

} // namespace ostrel
