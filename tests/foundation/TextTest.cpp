/*
 * Pins the exact results of the free functions in the text namespace, from HTML stripping and hex
 * parsing to the JavaScript snippets built for web pages. The cases share no state and can run in
 * any order. Font measurements are compared only with each other, because the metrics depend on
 * the fonts of the machine.
 */
#include "foundation/Text.h"

#include <QFont>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace ostrel;

TEST(Text, HtmlDigestAndTrimming) {
    EXPECT_EQ(text::plainTextFromHtml("<p>Hi &amp; bye</p>").trimmed(), "Hi & bye");
    EXPECT_EQ(text::plainTextFromHtml("a<br>b <img src=\"file:///etc/passwd\">"), "a\nb ");
    EXPECT_EQ(text::plainTextFromHtml(""), "");
    EXPECT_FALSE(text::sha256("").has_value());
    EXPECT_EQ(text::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(text::trimmedOrNil(" \n\t ").has_value());
    EXPECT_EQ(text::trimmedOrNil(" a b "), "a b");
}

TEST(Text, ReplacementMapFillsFirstOccurrenceInEntryOrder) {
    using Map = std::vector<std::pair<QString, QString>>;
    // One entry fills one placeholder: the second #{name} stays. Entries are applied in turn to
    // the result so far, which is why x, listed after show-title, can fill what show-title brought
    // in.
    EXPECT_EQ(text::applyingReplacementMap(QString("#{name} and #{name}"), Map{{"name", "Ann"}}),
              "Ann and #{name}");
    EXPECT_EQ(text::applyingReplacementMap(QString("no placeholders"), Map{{"name", "Ann"}}),
              "no placeholders");
    EXPECT_EQ(text::applyingReplacementMap(QString("#{a} #{b}"), Map{}), "#{a} #{b}");
    // A value may hold a placeholder that a later entry fills.
    EXPECT_EQ(
        text::applyingReplacementMap(QString("#{show-title}"), Map{{"show-title", "#{x}!"}, {"x", "Ember"}}),
        "Ember!");
    EXPECT_EQ(text::applyingReplacementMap(QString("#{k}"), std::map<QString, QString>{{"k", "v"}}), "v");
}

TEST(Text, HexValuesAppendingAndLineBreaks) {
    // An empty out means that the text is refused. Hash signs are dropped wherever they stand, so
    // ##ff# reads as ff, 255. Nine digits overflow 32 bits and are refused, as is a 0x prefix.
    struct Case {
        const char* in;
        std::optional<std::uint32_t> out;
    } cases[] = {
        {"#FF0000", 16711680u},    {"##ff#", 255u},       {"#", std::nullopt}, {"1FFFFFFFF", std::nullopt},
        {"FFFFFFFF", 0xFFFFFFFFu}, {"+a", 10u},           {"-0", 0u},          {"-1", std::nullopt},
        {"0x10", std::nullopt},    {"f f", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(text::hexValue(c.in), c.out) << c.in;
    EXPECT_EQ(text::appending("a", QString("b"), QString(", ")), "a, b");
    EXPECT_EQ(text::appending("a", QString(""), QString(", ")), "a");
    EXPECT_EQ(text::appending("a", QString("b")), "ab");
    EXPECT_EQ(text::removingLineBreaks("a\n\nb"), "a b");
    // Runs of spaces are not fully collapsed: three come out as two, while two line breaks come
    // out as one space.
    EXPECT_EQ(text::removingLineBreaks("a   b"), "a  b");
    QFont font;
    font.setPixelSize(20);
    EXPECT_GT(text::height("one two three four five six", 40, font), text::height("one", 40, font));
    EXPECT_GT(text::width("one two", 100, font), text::width("one", 100, font));
}

TEST(Text, PercentEncodesTheBytesTheCallerPicks) {
    const auto spaceAndHigh = [](unsigned char c) { return c == ' ' || c >= 0x80; };
    // The two UTF-8 bytes of the accented letter are encoded one by one; 0x7f lies just below the
    // limit and passes through.
    EXPECT_EQ(text::percentEncoded("a b/\xc3\xa9\x7f", spaceAndHigh), "a%20b/%C3%A9\x7f");
    EXPECT_EQ(text::percentEncoded("", spaceAndHigh), "");
    EXPECT_EQ(text::percentEncoded("\n%", [](unsigned char) { return true; }), "%0A%25");
}

TEST(Text, PageScriptsAreExactSingleLines) {
    int calls = 0;
    const QString snippet = text::jsForEachElementByTagName("p", [&](const QString& e) {
        ++calls;
        return e + ".style.color = 'red';";
    });
    const QString expected = "var nodes=document.getElementsByTagName('p');" + QString(36, ' ') +
                             "for(i=0 ; i<nodes.length; i++) {" + QString(4, ' ') +
                             "nodes[i].style.color = 'red';" + QString(8, ' ') + "}" + QString(31, ' ');
    EXPECT_EQ(snippet, expected);
    EXPECT_EQ(calls, 1);
    const QString byClass = text::jsForEachElementByClassName("c", [](const QString& e) { return e + ";"; });
    // 132 is the fixed text around the two inserted parts: 19 + 1 + 36 + 32 + 4 + 8 + 1 + 31
    // characters, spaces included.
    EXPECT_EQ(byClass.size(),
              132 + QString("getElementsByClassName('c')").size() + QString("nodes[i];").size());
    const QString css = text::jsInjectCSS("");
    EXPECT_EQ(css.size(), 208);
    EXPECT_TRUE(css.contains("css.innerHTML = \"\";"));
    EXPECT_EQ(text::jsInjectCSS("body{color:#fff}").size(), 208 + 16);
    EXPECT_FALSE(snippet.contains('\n') || css.contains('\n'));
}
