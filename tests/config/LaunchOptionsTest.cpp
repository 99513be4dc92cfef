/*
 * Checks how command line arguments become launch options, with the packaged brand and built-in
 * defaults filling whatever isn't given. A parse ends with options, with an error text or with
 * help, and the tests look at which of these came back. Bad input must name the option or value at
 * fault. The data folder is judged against the real file system, so those tests work inside
 * temporary folders.
 */
#include "config/LaunchOptions.h"
#include "foundation/Bundle.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

// The parser expects the program name first, as in a real argument list. The bundle names Trelle,
// so a result with that brand shows that the packaged value was used.
LaunchParse parse(QStringList arguments) {
    arguments.prepend("ostrel");
    return parseLaunchOptions(arguments, Bundle({{Bundle::kBrandNameKey, "trelle"}}, QString()));
}

} // namespace

TEST(LaunchOptions, PackagedValuesUnlessChosen) {
    auto plain = parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->brand, Brand::Trelle);
    EXPECT_EQ(plain.options->environment, packagedEnvironment());
    EXPECT_EQ(plain.options->device, DeviceIdiom::phone);
    EXPECT_EQ(plain.options->services, QUrl(kDefaultServicesOrigin));
    EXPECT_TRUE(plain.options->dataDir.isEmpty());
    EXPECT_FALSE(plain.options->requests.capMsec);
    // Without a cap a limit passes through unchanged, here 60000 milliseconds.
    EXPECT_EQ(plain.options->requests.of(60'000), 60'000);

    // A folder not made yet is one the app can make; a fixed path could be taken by a file.
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = scratch.filePath(QStringLiteral("d"));
    // Brand and tablet differ from the values expected without arguments, so an option that was
    // ignored would show. The last argument has no option name and becomes the link, kept as text
    // even though its scheme isn't that of the chosen brand.
    auto chosen = parse({"--brand", "corvane", "--environment", "AppStore", "--device", "tablet",
                         "--data-dir", folder, "--services", "http://127.0.0.1:9/", "ostreltve://show/x"});
    ASSERT_TRUE(chosen.options) << chosen.error.toStdString();
    EXPECT_EQ(chosen.options->brand, Brand::CORVANE);
    EXPECT_EQ(chosen.options->environment, Environment::AppStore);
    EXPECT_EQ(chosen.options->device, DeviceIdiom::tablet);
    EXPECT_EQ(chosen.options->dataDir, folder);
    EXPECT_EQ(chosen.options->services, QUrl("http://127.0.0.1:9/"));
    EXPECT_EQ(chosen.options->link, "ostreltve://show/x");
    EXPECT_FALSE(chosen.options->requests.capMsec);

    // A cap shortens the longer limits and leaves the shorter ones as they are.
    auto capped = parse({"--request-time-out", "5000"});
    ASSERT_TRUE(capped.options) << capped.error.toStdString();
    EXPECT_EQ(capped.options->requests.of(60'000), 5000);
    EXPECT_EQ(capped.options->requests.of(4000), 4000);
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(LaunchOptions, BadInputSaysWhatIsWrong) {
    struct Case {
        QStringList arguments;
        const char* says;
    };
    // Names must match exactly, so "Trelle" fails where "trelle" works. A services address needs a
    // scheme and may not carry a query, a second link is refused, and a cap of 0 is an error, not
    // a way to say "no limit".
    const Case cases[] = {
        {{"--colour", "red"}, "colour"},
        {{"--brand", "Trelle"}, "unknown brand \"Trelle\""},
        {{"--brand"}, "brand"},
        {{"--environment", "prod"}, "unknown environment \"prod\""},
        {{"--device", "watch"}, "unknown device \"watch\""},
        {{"--services", "127.0.0.1:80"}, "--services"},
        {{"--services", "http://127.0.0.1:80/?x=1"}, "--services"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"a", "b"}, "one link"},
        {{"--request-time-out", "0"}, "--request-time-out"},
        {{"--request-time-out", "soon"}, "--request-time-out"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.arguments);
        EXPECT_FALSE(result.options) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.says))) << result.error.toStdString();
        // The error has to fit on one line, whatever the arguments were.
        EXPECT_FALSE(result.error.contains(u'\n'));
    }
    // The packaged brand goes through the same check as a typed one, so a bundle with an unknown
    // brand fails even when no arguments are given.
    auto unpackaged = parseLaunchOptions({"ostrel"}, Bundle({{Bundle::kBrandNameKey, "nowhere"}}, QString()));
    EXPECT_TRUE(unpackaged.error.contains("unknown brand \"nowhere\""));
}

TEST(LaunchOptions, DataFolderMustBeOneTheAppCanWriteIn) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString file = temporary.filePath("a-file");
    // Creates an empty file at that path. The QFile is a temporary that closes at the end of the
    // statement, so only the file itself remains.
    QFile(file).open(QIODevice::WriteOnly);

    // A folder that exists is accepted, and so is one missing two levels deep, since its nearest
    // existing parent can be written in.
    for (const QString& usable : {temporary.path(), temporary.filePath("new/deeper")}) {
        auto result = parse({"--data-dir", usable});
        EXPECT_TRUE(result.options) << result.error.toStdString();
    }
    // A path taken by a file can't be the data folder, and neither can a path below that file,
    // because no folder can be made there.
    for (const QString& unusable : {file, file + "/inside"}) {
        auto result = parse({"--data-dir", unusable});
        EXPECT_FALSE(result.options) << unusable.toStdString();
        EXPECT_TRUE(result.error.contains("--data-dir \"" + unusable + "\"")) << result.error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath("new"))) << "checking creates nothing";
}

} // namespace ostrel
