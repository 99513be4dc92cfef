/*
 * Asks the configuration service for an app key's document and turns the reply into a
 * configuration or an error. The load reads the stored copy and its tag first, sends the request,
 * and finishes in the reply callback, where the status decides whether the body or the stored copy
 * is parsed. A 200 reply that reads as a configuration is stored with its Last-Modified value, the
 * condition for later requests.
 */
#include "nimbrel/ConfigurationLoader.h"

#include "net/UrlEncoding.h"
#include "nimbrel/FileCache.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/WebCodec.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"

#include <QTimer>

namespace ostrel {

// '%' is itself encoded, so text that is already encoded gets encoded a second time: "a%20b"
// becomes "a%2520b". '#' is encoded because it would otherwise start the fragment and cut off the
// rest of the query.
std::string percentEncodeForUrl(const std::string& text) {
    return webcodec::percentEncoded(text, [](unsigned char c) {
        return c <= 0x20 || c >= 0x7f || c == '%' || c == '<' || c == '>' || c == '"' || c == '{' ||
               c == '}' || c == '|' || c == '\\' || c == '^' || c == '`' || c == '#';
    });
}

NimbrelHTTPConfigurationLoader::NimbrelHTTPConfigurationLoader(NimbrelHttp& http, NimbrelFileCache& cache,
                                                               std::string clientName)
    : m_http(http)
    , m_cache(cache)
    , m_clientName(std::move(clientName)) {}

void NimbrelHTTPConfigurationLoader::load(const std::string& appKey, const std::string& secret,
                                          const std::string& servicesBase,
                                          NimbrelConfigurationCompletion completion) {
    const std::string fileName = "." + appKey + ".zrkc";
    const std::string address = servicesBase + "/config?key=" + percentEncodeForUrl(appKey) + "&version=";
    LOG_INFO("Loading configuration: " + mask::url(address));

    const auto tag = m_cache.tagOfCachedData(fileName);
    auto cached = m_cache.cachedData(fileName, true);

    NimbrelHttpRequest request;
    request.url = parseUrlOr(address);
    request.timeoutMsec = 30000;
    request.headers = {{"Authorization", QByteArray::fromStdString("CONFIG-TOKEN token=" + secret)},
                       {"Accept", "application/zrk.config-v3+json"},
                       {"X-SDK-Version", QByteArray("ZR iOS ") + kSdkVersion},
                       {"X-Nimbrel-Client", QByteArray::fromStdString(m_clientName)},
                       {"Cache-Control", "no-cache"}};
    // The condition needs both parts: with a tag but no stored document, a 304 would leave nothing
    // to parse.
    if (tag && cached)
        request.headers.emplace_back("If-Modified-Since", QByteArray::fromStdString(*tag));
    if (!request.url.isValid()) {
        auto error = NimbrelError::http(nimbrel_code::kHttpFailure,
                                        nimbrel_error_type::kHttpLoadConfiguration, address, -1);
        // Deferred to the event loop so that the completion never runs inside load; with this as
        // context, the call is dropped if the loader is destroyed first.
        QTimer::singleShot(0, this, [completion, error] {
            if (completion)
                completion(std::nullopt, error);
        });
        return;
    }

    m_http.send(
        std::move(request), this,
        [this, appKey, fileName, address, tag, cached, completion](NimbrelHttpResponse response) mutable {
            std::optional<NimbrelConfiguration> configuration;
            std::optional<NimbrelConfigurationError> error;
            if (response.isTransportFailure()) {
                LOG_ERROR("Error loading configuration: " + response.transportError.toStdString());
                error =
                    NimbrelError::http(nimbrel_code::kHttpFailure, nimbrel_error_type::kHttpLoadConfiguration,
                                       mask::secretIn(address, appKey, percentEncodeForUrl(appKey)), -1);
            } else {
                QByteArray document;
                const int status = response.status;
                if (status == 304) {
                    // Without a stored copy the document is empty, fails to parse and ends as an
                    // invalid-response error.
                    document = cached.value_or(QByteArray());
                } else if (status == 200) {
                    document = response.body;
                    // Clearing the old copy marks the document as new; the save below runs only
                    // while cached is empty, so a 304 doesn't rewrite what it has just read.
                    cached.reset();
                } else {
                    error = NimbrelError::http(
                        37, 6, mask::secretIn(address, appKey, percentEncodeForUrl(appKey)), status);
                    document = response.body;
                }
                const bool okStatus = status == 200 || status == 304;
                auto parsed = json::parse(document.toStdString());
                if (!parsed) {
                    if (tag)
                        m_cache.deleteCachedData(fileName);
                    // For other statuses the HTTP error set above stays, since it tells more than
                    // the parse failure.
                    if (okStatus)
                        error = nimbrelDomainError(nimbrel_code::kModuleResponseInvalid);
                } else {
                    auto read = NimbrelConfiguration::fromDocument(*parsed);
                    if (!read) {
                        // The innermost platform error is preferred, with the reader's own error
                        // as the fallback.
                        if (okStatus)
                            error =
                                read.error().rootCausePlatformError().value_or(read.error().platformError());
                    } else if (!cached) {
                        const QByteArray lastModified = response.header("last-modified");
                        // A document without this header isn't stored, as there would be no tag to
                        // make a later request conditional.
                        if (!lastModified.isEmpty())
                            m_cache.saveDataToCache(document, fileName, lastModified.toStdString(), true);
                    }
                    // A readable body under an error status yields no configuration, so the
                    // completion gets one or the other.
                    if (read && okStatus)
                        configuration = std::move(read).value();
                }
            }
            if (completion)
                completion(std::move(configuration), std::move(error));
        });
}

} // namespace ostrel
