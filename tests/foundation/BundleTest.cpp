/*
 * Checks how a Bundle reads its info values and the JSON documents in its resource directory. Bad
 * input never throws here: info texts become empty, and a document that cannot be had gives no
 * value and one log line.
 */
#include "foundation/Bundle.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace ostrel;
using Capture = ostrel::testing::LogCapture;

TEST(Bundle, InfoTextsAreEmptyWhenAbsentOrNotText) {
    const Bundle bundle(nlohmann::json{{"VarnholmDisplayName", 5}, {"CFBundleShortVersionString", "6.4.0"}},
                        {});
    EXPECT_EQ(bundle.displayName(), "");
    EXPECT_EQ(bundle.shortVersion(), "6.4.0");
    EXPECT_EQ(bundle.buildNumber(), "");
    // The identifier is optional, so its absence differs from an empty text.
    EXPECT_FALSE(bundle.identifier().has_value());
    EXPECT_EQ(bundle.withInfo("VarnholmBrandName", "trelle").brandName(), "trelle");
    // An info document that is not an object at all is treated like one without entries.
    EXPECT_EQ(Bundle(nlohmann::json::array(), {}).shortVersion(), "");
}

TEST(Bundle, JsonResourcesReportMissingAndMalformedDocuments) {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before the bundle reads
    // them.
    auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("good.json", R"({"a":1})");
    put("bad.json", R"({"a":)");
    put("empty.json", "");
    const Bundle bundle(nlohmann::json::object(), dir.path());
    Capture sink;
    EXPECT_EQ(bundle.jsonResource("good")->at("a"), 1);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_FALSE(bundle.jsonResource("missing"));
    EXPECT_FALSE(bundle.jsonResource("../good"));
    EXPECT_FALSE(bundle.jsonResource("bad"));
    EXPECT_FALSE(bundle.jsonResource("empty"));
    // One line for each failed lookup, in call order: index 2 is "bad" and index 3 "empty". The
    // good document logged nothing.
    ASSERT_EQ(sink.lines.size(), 4u);
    EXPECT_NE(sink.lines[0].find("jsonResource"), std::string::npos);
    EXPECT_NE(sink.lines[0].find("summary=Invalid resource name: missing"), std::string::npos);
    const std::string badPath = QDir(dir.path()).filePath("bad.json").toStdString();
    EXPECT_NE(sink.lines[2].find("summary=Unable to parse resource at " + badPath), std::string::npos);
    EXPECT_NE(sink.lines[2].find("rootCauseDomain=serviceJSONParseError"), std::string::npos);
    EXPECT_NE(sink.lines[3].find("summary=Unable to parse resource at "), std::string::npos);
}
