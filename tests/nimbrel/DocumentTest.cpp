#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/FileCache.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/NimbrelCrypto.h"
#include "nimbrel/WebCodec.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
Json channel(const std::string& id, Json extra = Json::object()) {
    Json c = {{"id", id}, {"live", {{"playerModule", "P"}}}};
    c.update(extra);
    return c;
}
Json document(Json modules, Json channels, Json global = Json::object()) {
    return {{"environment", "prod"},
            {"modules", modules},
            {"channelsConfig", channels},
            {"globalConfig", global}};
}
} // namespace

TEST(EasyParsing, FailuresAccumulateAndEmptinessFollowsTheFlag) {
    const Json d = {{"s", ""}, {"n", "12.5 apples"}, {"w", "apples"}, {"b", "yes"},
                    {"z", 0},  {"a", {"x", 1}},      {"mode", "LIVE"}};
    bool failed = false;
    EXPECT_EQ(easy::string(d, "s", true, &failed), "");
    EXPECT_FALSE(failed);
    EXPECT_FALSE(easy::string(d, "s", false, &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(easy::number(d, "n", false, &failed), 12.5);
    EXPECT_TRUE(failed) << "a success never clears the flag";
    bool f2 = false;
    EXPECT_FALSE(easy::number(d, "w", false, &f2));
    EXPECT_TRUE(f2);
    EXPECT_TRUE(easy::boolean(d, "b", false, false));
    EXPECT_FALSE(easy::boolean(d, "z", false, true));
    bool f3 = false;
    EXPECT_FALSE(easy::array(d, "a", false, &f3, easy::Kind::string));
    EXPECT_TRUE(f3);
    EXPECT_EQ(easy::enumeration(d, "mode", false, 9, {{"live", 1}, {"vod", 2}}, easy::caseInsensitive), 1u);
    EXPECT_EQ(easy::enumeration(d, "mode", false, 9, {{"live", 1}}, 0), 9u);
    EXPECT_EQ(easy::enumeration(Json{{"k", "episode 4"}}, "k", false, 0, {{"\\^ep\\", 3}}, easy::pattern),
              3u);
    bool f4 = false;
    easy::string(d, "missing", true, &f4);
    EXPECT_FALSE(f4);
}

TEST(NimbrelConfiguration, RejectsBrokenDocumentsWhole) {
    const Json player = {{"name", "P"}, {"class", "NativePlayer"}};
    struct Case {
        const char* why;
        Json doc;
    };
    const Case invalid[] = {
        {"empty environment", {{"environment", ""}}},
        {"duplicate inline module",
         document(Json::array(), {channel("a", {{"live", {{"playerModule", player}}}}),
                                  channel("b", {{"live", {{"playerModule", player}}}})})},
        {"cycle", document({{{"name", "A"}, {"base", "B"}}, {{"name", "B"}, {"base", "A"}}}, Json::array())},
        {"self base", document({{{"name", "A"}, {"base", "A"}}}, Json::array())},
        {"unknown base", document({{{"name", "A"}, {"base", "Z"}}}, Json::array())},
        {"any with live", document({player}, {channel("a", {{"any", {{"playerModule", "P"}}}})})},
        {"no player at all", document({player}, {{{"id", "a"}}})},
        {"module name of wrong type", document({{{"name", 5}, {"class", "X"}}}, Json::array())},
        {"not an object", Json::array({document(Json::array(), Json::array())})},
        {"channel without an id", document({player}, {{{"live", {{"playerModule", "P"}}}}})},
        {"app key of wrong type",
         document({player}, {channel("a", {{"live", {{"playerModule", "P"}, {"appKey", 7}}}})})},
        {"default module of wrong type", document({player}, Json::array(), {{"metadataModule", 7}})},
        {"stream kind module of wrong type",
         document({player}, {channel("a", {{"vod", {{"playerModule", "P"}, {"authModule", true}}}})})},
    };
    for (const auto& c : invalid) {
        auto read = NimbrelConfiguration::fromDocument(c.doc);
        ASSERT_FALSE(read) << c.why;
        ASSERT_TRUE(read.error().rootCausePlatformError()) << c.why;
        EXPECT_EQ(read.error().rootCausePlatformError()->code, 4) << c.why;
        EXPECT_EQ(read.error().rootCausePlatformError()->domain, "NimbrelErrorDomain") << c.why;
    }
    EXPECT_TRUE(NimbrelConfiguration::fromDocument({{"environment", "dev"}}));
}

TEST(NimbrelConfiguration, ResolvesInheritanceChainsAndMergesSettingsByStreamKind) {
    const Json modules = {
        {{"name", "A"}, {"base", "B"}, {"specificConfig", {{"a", 1}}}},
        {{"name", "B"}, {"base", "C"}, {"specificConfig", {{"b", 2}}}},
        {{"name", "C"}, {"class", "NativePlayer"}, {"specificConfig", {{"a", 0}, {"c", 3}}}}};
    const Json channels = {
        channel("x", {{"contentSecurityLevel", "full"},
                      {"settings", {{"a", {{"x", 1}, {"y", 2}}}}},
                      {"live", {{"playerModule", "A"}, {"settings", {{"a", {{"y", 3}}}}}}},
                      {"eventPlayer", {{"playerModule", "B"}}}}),
        {{"id", "d"}, {"channelType", "Cable"}},
        {{"id", "v"},
         {"vod", {{"playerModule", "C"}, {"appKey", "vk"}, {"secretKey", "vs"}, {"authModule", "VA"}}}}};
    auto c = NimbrelConfiguration::fromDocument(
        document(modules, channels,
                 {{"playerModule", "C"},
                  {"authorizationModule", "Z"},
                  {"settings", {{"content-distribution", "off-domain"}, {"channelType", "Broadcast"}}}}));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->allModules().at("A")["specificConfig"], (Json{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_FALSE(c->allModules().at("B").contains("base"));
    EXPECT_EQ(c->settingsForChannel("x", "#LIVE"), (Json{{"a", {{"x", 1}, {"y", 3}}}}));
    EXPECT_EQ(c->channelById("x")->supportedPlaybackType(), 9u);
    EXPECT_EQ(c->channelById("x")->contentSecurityLevel, "none") << "off-domain distribution";
    EXPECT_EQ(c->playerModuleNameForChannel("d", "VOD", false), "C")
        << "channel without kinds uses the defaults";
    EXPECT_EQ(c->playerModuleNameForChannel("unknown", "VOD", true), "C");
    EXPECT_FALSE(c->playerModuleNameForChannel("unknown", "VOD", false));
    EXPECT_EQ(c->channelTypeById("d"), "Cable");
    EXPECT_EQ(c->channelTypeById("x"), "Broadcast");
    EXPECT_EQ(c->authorizationModuleNameForChannel("d", "VOD", false), "Z");
    EXPECT_EQ(c->authorizationModuleNameForChannel("v", "VOD", false), "VA");
    EXPECT_EQ(c->vodAnvackByChannelId("v"), "vk");
    EXPECT_EQ(c->vodSecretByChannelId("v"), "vs");
    EXPECT_FALSE(c->liveAnvackByChannelId("v"));
}

TEST(NimbrelSettings, ContentDistributionProblemsClearTheFieldsAndPostGeneralErrors) {
    NimbrelEventBus bus;
    QObject receiver;
    std::vector<long long> codes;
    bus.subscribe(ZREventType::GeneralError, &receiver,
                  [&](const NimbrelEvent& e) { codes.push_back(e.info->domainError->code); });
    struct Case {
        Json settings;
        std::optional<std::string> distribution, partner;
        std::vector<long long> errors;
    };
    const Case cases[] = {
        {Json::object(), {}, {}, {39}},
        {{{"content-distribution", 3}}, {}, {}, {40}},
        {{{"content-distribution", "ON-DOMAIN"}}, {}, {}, {41}},
        {{{"content-distribution", "off-domain"}, {"content-distribution-partner", 12}},
         "off-domain",
         {},
         {43}},
        {{{"content-distribution", "off-domain"}, {"content-distribution-partner", "p"}},
         "off-domain",
         "p",
         {}},
    };
    for (const auto& c : cases) {
        codes.clear();
        NimbrelSettings s;
        s.updateSettings(&c.settings, bus);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.contentDistribution, c.distribution) << c.settings.dump();
        EXPECT_EQ(s.contentDistributionPartner, c.partner) << c.settings.dump();
        EXPECT_EQ(codes, c.errors) << c.settings.dump();
    }
    NimbrelSettings s;
    const Json cast = {
        {"chromecast", {{"app-id", "X"}}}, {"autoPlay", "true"}, {"muteOnStart", Json::array()}};
    s.updateSettings(&cast, bus);
    EXPECT_FALSE(s.chromecastEnabled);
    EXPECT_EQ(s.chromecastCCLanguage, "en");
    EXPECT_EQ(s.chromecastAppID, "X");
    EXPECT_TRUE(s.autoPlay);
    EXPECT_FALSE(s.muteOnStart);
}

TEST(NimbrelCodec, Base64UrlFormAndHexFollowTheirRules) {
    EXPECT_EQ(webcodec::base64FromData("abc"), "YWJj");
    EXPECT_EQ(webcodec::base64FromData("ab"), "YWI=");
    EXPECT_EQ(webcodec::dataFromBase64("YW Jj\n"), QByteArray("abc"));
    EXPECT_EQ(webcodec::urlEncodedFromData(QByteArray("a b/\xc3\xa9")), "a+b%2F%C3%A9");
    EXPECT_EQ(crypto::dataWithHexString("0aFf1"), QByteArray("\x0a\xff", 2));
    EXPECT_EQ(crypto::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_FALSE(crypto::decryptResponse({{"iv", "00"}, {"authorized", "YW\nJj"}}, "key", "nope"));
}

TEST(NimbrelCodec, DecryptsAuthorisationAnswersWithTheNamedKeyDerivation) {
    // Encrypted elsewhere: PBKDF2 of "sekrit-42" with the salt "qovt", 100 rounds, AES-192-CBC.
    const Json expected = {{"remaining", 2}, {"pass", "ok"}};
    const Json sha384 = {{"iv", "000102030405060708090a0b0c0d0e0f"},
                         {"authorized", "KCD1Y5Ph+jOmB7eY7ScghaVxwQSLBq0sCxZHyp327b4="}};
    EXPECT_EQ(crypto::decryptResponse(sha384, "sekrit-42", "kCCPRFHmacAlgSHA384"), expected);
    EXPECT_FALSE(crypto::decryptResponse(sha384, "sekrit-42", "kCCPRFHmacAlgSHA256")) << "wrong key";
    // An unknown name derives with SHA-512; a short IV is filled with zeros.
    const Json sha512 = {{"iv", "0a0b0c0d"}, {"authorized", "4qH7P/BYRwdq2IgXSiEO5jXpbt0Ia9Lxp+kL6RgnJqQ="}};
    EXPECT_EQ(crypto::decryptResponse(sha512, "sekrit-42", "anything"), expected);
    EXPECT_FALSE(crypto::decryptResponse({{"iv", "0a0b0c0d"}}, "sekrit-42", "anything"));
}

TEST(NimbrelFileCache, ScramblesWithALengthTrailerAndKeepsTheTagBesideTheFile) {
    auto five = cacheprotection::protectData("hello", "tagK");
    ASSERT_TRUE(five);
    EXPECT_EQ(five->size(), 16);
    // The bytes a cache written earlier holds: single DES under the key folded from the tag.
    EXPECT_EQ(five->toHex(), QByteArray("4fc7ddec6b64bc6e3db7f254c48df715"));
    EXPECT_EQ(cacheprotection::revealProtectedData(*five, "tagK"), QByteArray("hello"));

    QTemporaryDir dir;
    NimbrelFileCache cache(dir.path().toStdString(), "constant");
    cache.saveDataToCache("{\"environment\":\"x\"}", ".k.zrkc", "Mon, 28 Dec 2026 12:00:00 GMT", true);
    EXPECT_EQ(cache.tagOfCachedData(".k.zrkc"), "Mon, 28 Dec 2026 12:00:00 GMT");
    EXPECT_EQ(cache.cachedData(".k.zrkc", true), QByteArray("{\"environment\":\"x\"}"));
    EXPECT_NE(cache.cachedData(".k.zrkc", false), QByteArray("{\"environment\":\"x\"}"))
        << "stored scrambled";
    EXPECT_EQ(QFile(QString::fromStdString(cache.pathToStoreCachedData(".k.zrkc"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);
    cache.deleteCachedData(".k.zrkc");
    EXPECT_FALSE(cache.cachedData(".k.zrkc", true));
}

TEST(NimbrelFormats, FillOnlyLiteralMarkersWithEncodedValues) {
    EXPECT_EQ(EntitlementService::fillFormat("http://h/%@/x/%@?q=%d", {"a b&c", "k/1"}),
              "http://h/a%20b%26c/x/k%2F1?q=%d");
    EXPECT_EQ(EntitlementService::fillFormat("%@%@%@", {"1"}), "1");
    EXPECT_EQ(Nimbrel::ratingText("TVPG"), "TV-PG");
    EXPECT_EQ(Nimbrel::ratingText("TV-14"), "TV-14");
    EXPECT_EQ(Nimbrel::encodedTitle("Tom &amp; Jerry: A/B"), "Tom%20%26%20Jerry%3A%20A%2FB");
    EXPECT_EQ(Nimbrel::encodedTitle(Json::array()), "No valid title found");
}

TEST(NimbrelGeoConversion, RestrictionRemovesRightsAndTheStationNamesTheFeed) {
    const Json answer = {{"localizedChannelInfo", {{"channel", "ostrel-cablewest"}}},
                         {"restricted", true},
                         {"requestInfo", {{"geoLookupType", "geo"}, {"countryCode", "US"}}},
                         {"assetInfo", {{"assetId", "77"}, {"title", "T"}, {"tvRating", "TV14"}}}};
    EXPECT_EQ(EntitlementService::stationText(answer, "ostrel-cable"), "ostrel-cable-west");
    EXPECT_EQ(EntitlementService::stationText({{"localizedChannelInfo", {{"channel", "c"}}}}, "c"), "c");
    const Json doc = EntitlementService::parseGeoEndPointResponse(answer, "ostrel-cable");
    auto entitlement = NimbrelUserEntitlement::create(doc, "ostrel-cable", "entitled");
    ASSERT_EQ(entitlement.stationEntitlements.size(), 1u);
    EXPECT_FALSE(entitlement.stationEntitlements[0].hasTVERights);
    EXPECT_EQ(entitlement.stationEntitlements[0].callSign, "ostrel-cable-west");
    EXPECT_EQ(entitlement.geoLookupType, "geo");
    auto metadata = NimbrelProgramMetaData::create(doc, "ostrel-cable", 5);
    EXPECT_EQ(metadata.eventId, 77);
    EXPECT_EQ(metadata.tvRating, "TV14");
    EXPECT_EQ(metadata.genres, "[\"cable-genre\"]");
    auto open =
        EntitlementService::parseGeoEndPointResponse({{"localizedChannelInfo", {{"channel", "c"}}}}, "c");
    EXPECT_TRUE(NimbrelUserEntitlement::create(open, "c", "entitled").stationEntitlements[0].hasMVPDRights);
}

TEST(NimbrelEntitlementRecords, NormaliseTheNetworksChannelAndDefaultMissingMembers) {
    const Json doc = {{"user",
                       {{"tve-authorized", "true"},
                        {"geoLat", "37.5"},
                        {"not_authorized_reasons", Json::array({{{"code", 300}, {"reason", "no zip"}}})}}},
                      {"station",
                       {{"other", 1},
                        {"current_event",
                         {{"event_id", 9},
                          {"custom_metadata",
                           Json::array({{{"name", "authenticated"}, {"value", "NO"}}, {{"name", 3}}})}}}}}};
    auto home = NimbrelUserEntitlement::create(doc, "ostrel", "home");
    EXPECT_TRUE(home.tveAuthorized);
    EXPECT_FLOAT_EQ(home.geoLat, 37.5f);
    EXPECT_EQ(home.stationType, "home-station");
    EXPECT_EQ(home.stationEntitlements[0].callSign, "");
    ASSERT_EQ(home.notAuthorizedReasons.size(), 1u);
    EXPECT_EQ(home.notAuthorizedReasons[0].devReasons, Json::array());
    const Json normalised = entitlement::parseRUVData(doc);
    EXPECT_FALSE(normalised["station"].contains("other"));
    EXPECT_EQ(normalised["station"]["current_event"]["custom_metadata"], (Json{{"authenticated", "NO"}}));
    EXPECT_EQ(NimbrelProgramMetaData::create(doc, "ostrel", 0).authenticated, "NO");
}
