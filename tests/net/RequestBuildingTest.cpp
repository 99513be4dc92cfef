#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"
#include "net/UrlEncoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

TEST(BuildUrl, ResolvesEndpointsAgainstTheBase) {
    struct Case {
        std::string base;
        std::optional<std::string> endpoint;
        std::string expected; // empty: must fail
    } cases[] = {
        {"https://api.example.test/v1/", "videos", "https://api.example.test/v1/videos"},
        {"https://api.example.test/v1", "videos", "https://api.example.test/videos"},
        {"https://api.example.test/v1/", "/shows", "https://api.example.test/shows"},
        {"https://api.example.test/id/", "json/sessions/?_action=logout",
         "https://api.example.test/id/json/sessions/?_action=logout"},
        {"not a url", "https://other.example.test/x", "https://other.example.test/x"},
        {"https://api.example.test/", std::nullopt, "https://api.example.test/"},
        {"not a url", "videos", ""},
        {"https://api.example.test/", "has space", ""},
    };
    for (const auto& c : cases) {
        auto url = ApiConnector::buildURL(c.base, c.endpoint);
        if (c.expected.empty()) {
            ASSERT_FALSE(url) << c.base;
            EXPECT_EQ(url.error().code(), ErrorCode::serviceOther);
            EXPECT_EQ(url.error().summary(),
                      "Unable to construct valid URL to endpoint using: " + *c.endpoint + " and " + c.base);
        } else {
            ASSERT_TRUE(url) << c.base << " " << c.endpoint.value_or("-");
            EXPECT_EQ(url->toString().toStdString(), c.expected);
        }
    }
    auto bare = ApiConnector::buildURL("", std::nullopt);
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error().summary(), "Unable to construct valid URL to  using: ");
}

TEST(BuildUrlRequest, EncodesOnlyPostBodiesAndRejectsNonObjects) {
    const QUrl url(QStringLiteral("https://api.example.test/v1/favorites"));
    Json params = {{"page[size]", 20}};
    auto get = ApiConnector::buildURLRequest(url, HttpMethod::get, {}, &params, ParamEncoding::jsonApi);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->url.toString(QUrl::FullyEncoded).toStdString(),
              "https://api.example.test/v1/favorites?page%5Bsize%5D=20");
    EXPECT_TRUE(get->body.isEmpty());
    auto none = ApiConnector::buildURLRequest(url, HttpMethod::post, {}, nullptr, ParamEncoding::jsonApi);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->headers.contains("Content-Type"));

    Json list = Json::array({1, 2});
    auto bad = ApiConnector::buildURLRequest(url, HttpMethod::get, {}, &list, std::nullopt);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code(), ErrorCode::serviceAPIError);
    EXPECT_EQ(bad.error().summary(),
              "Failed to build URLRequest for url: https://api.example.test/v1/favorites");
    EXPECT_NE(bad.error().rootCauseError(), nullptr);
}

TEST(UrlParsing, IsStrict) {
    EXPECT_TRUE(parseUrl("https://a.example.test/x?y=1"));
    for (const char* bad : {"", "https://a.example.test/x y", "https://a.example.test/%zz", "http://[::1"})
        EXPECT_FALSE(parseUrl(bad)) << bad;
    EXPECT_EQ(percentEncode("a+b&c=d/é~"), "a%2Bb%26c%3Dd%2F%C3%A9~");
}

TEST(UrlParsing, ARejectedTextGivesTheBadUrlErrorThatRepeatsIt) {
    const auto good = validatingUrl("https://a.example.test/x?y=1");
    ASSERT_TRUE(std::holds_alternative<QUrl>(good));
    EXPECT_EQ(std::get<QUrl>(good).host(), QStringLiteral("a.example.test"));
    const auto bad = validatingUrl("https://a.example.test/two words");
    ASSERT_TRUE(std::holds_alternative<PlatformError>(bad));
    EXPECT_EQ(std::get<PlatformError>(bad).code, -1000);
    EXPECT_EQ(std::get<PlatformError>(bad).localizedDescription,
              "URL is invalid https://a.example.test/two words");
}

TEST(UrlParsing, StrippingTheHostKeepsSchemePathAndQueryOnly) {
    const QUrl link(QStringLiteral("https://fan:pw@www.example.test:8443/shows/harbour-lights?season=2#top"));
    const auto stripped = strippingHost(link);
    ASSERT_TRUE(stripped);
    EXPECT_EQ(stripped->scheme(), QStringLiteral("https"));
    EXPECT_TRUE(stripped->host().isEmpty());
    EXPECT_EQ(stripped->path(), QStringLiteral("/shows/harbour-lights"));
    EXPECT_EQ(stripped->query(), QStringLiteral("season=2"));
    EXPECT_TRUE(stripped->userInfo().isEmpty());
    EXPECT_EQ(stripped->port(), -1);
    EXPECT_FALSE(stripped->hasFragment());
}

TEST(RequestLog, MasksSecretsInHeadersAndQuery) {
    HttpRequest request{
        HttpMethod::get,
        QUrl(QStringLiteral("https://wexa.example.test/r?api_key=K1&sig=S2&email=a%40b.test&page=2")),
        {{"API_KEY", "K3"}},
        {}};
    const std::string line = describeRequestForLog(request, {{"api_key", "K4"}, {"sid", "session-9"}});
    for (const char* secret : {"K1", "S2", "a%40b", "K3", "K4"})
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    EXPECT_NE(line.find("page=2"), std::string::npos);
    EXPECT_NE(line.find("sid: session-9"), std::string::npos);
    EXPECT_EQ(line.rfind("GET https://wexa.example.test/r?", 0), 0u);
}

TEST(SessionConfigurations, CarryTheirHeadersAndRules) {
    const auto api = contentApiSessionConfiguration({"key-1", "ostrel-ios", "sid-1"});
    EXPECT_EQ(api.additionalHeaders.value("Accept"), "application/vnd.api+json; ext=\"vorn/derivatives\"");
    EXPECT_EQ(std::string(kContentApiAcceptType).size(), 48u);
    EXPECT_EQ(api.additionalHeaders.value("api_key"), "key-1");
    EXPECT_EQ(api.additionalHeaders.value("sid"), "sid-1");
    EXPECT_EQ(api.additionalHeaders.value("x-vorn-requestor"), "ostrel-ios");
    EXPECT_EQ(api.additionalHeaders.value("Accept-Encoding"), "gzip, deflate");
    EXPECT_FALSE(api.cachingAndCookies);

    const auto keyless = versionedApiSessionConfiguration({std::nullopt, "r", "s"});
    EXPECT_FALSE(keyless.additionalHeaders.contains("api_key"));
    EXPECT_EQ(keyless.additionalHeaders.value("Accept"), "application/vnd.api+json");
    EXPECT_EQ(contentApiSessionConfiguration({"", "r", "s"}).additionalHeaders.value("api_key"), "");

    const auto idm = identitySessionConfiguration(std::nullopt);
    EXPECT_EQ(idm.additionalHeaders.size(), 2u);
    EXPECT_EQ(idm.additionalHeaders.lines()[0].first, "cache-control");
    EXPECT_EQ(identitySessionConfiguration(3).additionalHeaders.value("idmVersion"), "v3");
    EXPECT_EQ(noCachingSessionConfiguration().additionalHeaders.lines()[0].first, "Cache-control");
    EXPECT_TRUE(SessionConfiguration::platformDefault().cachingAndCookies);
}

} // namespace
} // namespace ostrel
