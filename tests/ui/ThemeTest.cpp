/*
 * Checks the theme from its smallest parts up: hex colours, the tables of names, documents that
 * must fail to load, then the styles, colour sets and fonts that come out of good ones. Documents
 * are JSON text passed through doc(); tests that need a whole theme share smallTheme(), while the
 * colour sets decode against a palette filled by hand. A fault can end as a failed load, a thrown
 * AppError or an absent value, and the tests fix which of these each case gets.
 */
#include "ui/theme/Theme.h"
#include "ui/theme/HexColor.h"
#include "ui/theme/ThemeError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Malformed JSON throws here, before any theme code runs, so a slip in a test's own text does not
// pass for a load fault.
Json doc(const char* text) {
    return Json::parse(text);
}

// A small theme: two palette colours, a common style with custom properties and one screen.
const char* kTheme = R"({
  "color_palette": {"white": "#FFFFFF", "black": "#000000FF", "azureRadiance": "#4C8DFF"},
  "font_styles": {"body1_": {"name": "Inter", "sizeForCxC": 15, "sizeForCxR": 16, "sizeForRxC": 17,
                             "sizeForRxR": 18, "leading": 4}},
  "screen_styles": {
    "common": {"background_color": "black", "text_color": "white", "tint_color": 7,
               "status_bar_style": "UIStatusBarStyleLightContent",
               "custom_properties": {"uses_parental_gating": false, "divider_color": "white",
                                     "web_settings_link_color": "notAColour",
                                     "alert_primary_button": {"background_color": "azureRadiance",
                                                              "text_color": "black"}}},
    "home": {"background_color": "azureRadiance", "navigation_background_color": {"opacity": 0.5, "colors": ["black"]},
             "custom_properties": {"uses_parental_gating": true}}
  }})";

// Callers hold the pointer in a local for the whole test, because the ScreenStyle references they
// take from it belong to the theme.
std::shared_ptr<const Theme> smallTheme() {
    auto theme = Theme::fromDocument(doc(kTheme));
    EXPECT_TRUE(theme.ok()) << (theme.ok() ? "" : theme.error().description());
    return theme.value();
}

TEST(HexColor, ReadsSixAndEightDigitsWithAlphaLast) {
    struct Case {
        const char* text;
        std::optional<QRgb> rgba;
        HexColorError error;
    };
    // The two errors separate text that does not start with a hex number from a number in text of
    // the wrong length. "#FFF" has three digits and " FFFFFF" counts seven characters with its
    // space, so both fail on length; "#GG0000" and "##FFFFFF" give no number at all. In "#12345G"
    // the digits before the G make 0x012345, hence red 01, green 23 and blue 45. In "#00FF0080"
    // the last pair, 80, is the alpha of 128.
    const Case cases[] = {
        {"#FF0000", qRgba(255, 0, 0, 255), {}},
        {"ff0000", qRgba(255, 0, 0, 255), {}},
        {"#00FF0080", qRgba(0, 255, 0, 128), {}},
        {"#00000080", qRgba(0, 0, 0, 128), {}},
        {"#12345G", qRgba(0x01, 0x23, 0x45, 255), {}}, // scan stops at G; length is still six
        {"#FFF", std::nullopt, HexColorError::invalidHexStringLength},
        {" FFFFFF", std::nullopt, HexColorError::invalidHexStringLength},
        {"#GG0000", std::nullopt, HexColorError::invalidHexRepresentation},
        {"", std::nullopt, HexColorError::invalidHexRepresentation},
        {"#", std::nullopt, HexColorError::invalidHexRepresentation},
        {"##FFFFFF", std::nullopt, HexColorError::invalidHexRepresentation},
    };
    for (const Case& c : cases) {
        HexColorError error{};
        const auto color = colorFromHexText(c.text, &error);
        // Stops the test on a mismatch, so that the expected colour is read below only when there
        // is one. The error is compared just for the failing cases; the {} in the others is a
        // filler.
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        if (color)
            EXPECT_EQ(color->rgba(), *c.rgba) << c.text;
        else
            EXPECT_EQ(error, c.error) << c.text;
    }
    EXPECT_EQ(colorFromHex6(0xFFFFFFFF).rgba(), qRgba(255, 255, 255, 255));
}

// The loops cast each index below a count to its enum, so the values must run from 0 without gaps.
// They also catch two cases that share a name, since that name can parse back to only one of them.
TEST(ThemeVocabulary, ParsesWholeNamesExactly) {
    EXPECT_EQ(screenStyleKeyFromName("carousel_gradient"), ScreenStyleKey::CarouselGradient);
    // Every name prints and parses back to its case.
    for (int i = 0; i < screenStyleKeyCount(); ++i)
        EXPECT_EQ(screenStyleKeyFromName(screenStyleKeyName(ScreenStyleKey(i))), ScreenStyleKey(i)) << i;
    for (int i = 0; i < screenStyleTypeCount(); ++i)
        EXPECT_EQ(screenStyleTypeFromName(screenStyleTypeName(ScreenStyleType(i))), ScreenStyleType(i)) << i;
    for (int i = 0; i < fontStyleTypeCount(); ++i)
        EXPECT_EQ(fontStyleTypeFromName(fontStyleTypeName(FontStyleType(i))), FontStyleType(i)) << i;
    for (int i = 0; i < paletteColorCount(); ++i)
        EXPECT_EQ(paletteColorFromName(paletteColorName(PaletteColor(i))), PaletteColor(i)) << i;
    EXPECT_EQ(screenStyleKeyFromName("value_prop_button_text_color"),
              ScreenStyleKey::ValuePropButtonTextColor);
    // Case, a trailing space and an empty text each make a name unknown; nothing is trimmed or
    // folded first.
    EXPECT_FALSE(screenStyleKeyFromName("Carousel_gradient"));
    EXPECT_FALSE(screenStyleKeyFromName("carousel_gradient "));
    EXPECT_FALSE(screenStyleKeyFromName(""));
    EXPECT_EQ(screenStyleTypeFromName("contactus"), ScreenStyleType::ContactUs);
    EXPECT_FALSE(screenStyleTypeFromName("contact_us"));
    // This name is also the beginning of the next one, so matching by prefix could confuse the
    // two.
    EXPECT_EQ(screenStyleTypeFromName("open_idm_registration"), ScreenStyleType::OpenIDMRegistration);
    EXPECT_EQ(screenStyleTypeFromName("open_idm_registration_success"), ScreenStyleType::OpenIDMSuccess);
    EXPECT_EQ(fontStyleTypeFromName("cta1_alt"), FontStyleType::Cta1Alt);
    EXPECT_FALSE(fontStyleTypeFromName("cta1_alt_"));
    // The name in a document is "body1_", with the underscore, as in kTheme; it stands for
    // FontStyleType::Body1.
    EXPECT_FALSE(fontStyleTypeFromName("body1"));
    EXPECT_TRUE(paletteColorFromName("white70"));
    EXPECT_FALSE(paletteColorFromName("black5"));
    // These totals change with the enums, so adding or removing a case means updating the number
    // here.
    EXPECT_EQ(paletteColorCount(), 190);
    EXPECT_EQ(screenStyleTypeCount(), 33);
    EXPECT_EQ(screenStyleKeyCount(), 166);
    EXPECT_EQ(fontStyleTypeCount(), 94);
    for (int i = 0; i < screenStyleKeyCount(); ++i) {
        const auto key = static_cast<ScreenStyleKey>(i);
        EXPECT_EQ(screenStyleKeyFromName(screenStyleKeyName(key)), key);
    }
}

TEST(Theme, ReportsEachLoadFaultWithItsOwnText) {
    struct Case {
        const char* document;
        std::string summary;
        std::string rootCause; // empty: not wrapped
    };
    const std::string fonts = R"("font_styles": {})";
    // The order of the checks shows in the third document: its palette holds the unknown key
    // "nope", yet the missing common style is reported, so the sections are looked for before
    // their contents are read. A known colour name is not enough either: "white" fails as a text
    // colour when the palette gives it no value.
    const Case cases[] = {
        {R"({"font_styles": {}, "screen_styles": {"common": {}}})", "Missing color palette theme information",
         ""},
        {R"({"color_palette": {}, "font_styles": {}})", "Missing screen theme information", ""},
        {R"({"color_palette": {"nope": "#FFFFFF"}, "font_styles": {}, "screen_styles": {"home": {}}})",
         "Missing common screen style key", ""},
        {R"({"color_palette": {}, "screen_styles": {"common": {}}})", "Missing font theme information", ""},
        {R"({"color_palette": {"nope": "#FFF"}, "font_styles": {}, "screen_styles": {"common": {}}})",
         "Unable to deserialize theme",
         "Invalid color palette key: nope. Please add nope as an enumerated case in PaletteColorType"},
        {R"({"color_palette": {"white": "#FFF"}, "font_styles": {}, "screen_styles": {"common": {}}})",
         "Unable to deserialize theme", "UIColorHexError.invalidHexStringLength for white"},
        {R"({"color_palette": {}, "font_styles": {}, "screen_styles": {"common": {"text_color": "white"}}})",
         "Unable to deserialize theme", "Invalid color palette key white"},
        {R"({"color_palette": {}, "font_styles": {}, "screen_styles": {"common": {}, "homes": {}}})",
         "Unable to deserialize theme",
         "Invalid screen style type: homes. Please add homes as an enumerated case in ScreenStyle"},
        {R"({"color_palette": {}, "font_styles": {"body1": {}}, "screen_styles": {"common": {}}})",
         "Unable to deserialize theme",
         "Invalid font style key: body1. Please add body1 an an enumerated case in FontStyle"},
        {R"({"color_palette": {}, "font_styles": {}, "screen_styles": {"common": {"status_bar_style": "dark"}}})",
         "Unable to deserialize theme", ""},
    };
    for (const Case& c : cases) {
        const auto theme = Theme::fromDocument(doc(c.document));
        ASSERT_FALSE(theme.ok()) << c.document;
        EXPECT_EQ(theme.error().code(), ErrorCode::themeConfigurationError);
        EXPECT_EQ(theme.error().summary(), c.summary) << c.document;
        // An empty rootCause skips this check. The status bar case uses that: its summary is the
        // general one, and its cause is not compared.
        if (!c.rootCause.empty()) {
            ASSERT_TRUE(theme.error().rootCauseError()) << c.document;
            EXPECT_EQ(theme.error().rootCauseError()->summary(), c.rootCause);
        }
    }
}

TEST(Theme, AnswersEveryStyleTypeAndFallsBackToCommon) {
    const auto theme = smallTheme();
    EXPECT_EQ(&theme->screenStyle(ScreenStyleType::Common), &theme->commonStyle());
    // Addresses are compared, not contents: a type the document leaves out answers with the common
    // style object itself, not a copy.
    EXPECT_EQ(&theme->screenStyle(ScreenStyleType::Search), &theme->commonStyle());
    const ScreenStyle& home = theme->screenStyle(ScreenStyleType::Home);
    EXPECT_EQ(home.backgroundColor()->rgba(), qRgba(0x4C, 0x8D, 0xFF, 255));
    EXPECT_EQ(home.textColor()->rgba(), qRgba(255, 255, 255, 255)); // from common
    EXPECT_FALSE(home.tintColor());                                 // a number counts as absent
    EXPECT_EQ(home.statusBarStyle(), StatusBarStyle::lightContent);
    EXPECT_EQ(home.navigationColor()->colors.size(), 1u);
    // Fallback runs one way: the gradient set for home does not show up in common.
    EXPECT_FALSE(theme->commonStyle().navigationColor());
    EXPECT_TRUE(theme->fontStyle(FontStyleType::Body1));
    // Unlike screen styles, a font style the document leaves out has nothing to fall back to and
    // answers empty.
    EXPECT_FALSE(theme->fontStyle(FontStyleType::Body2));
}

TEST(ScreenStyle, CustomPropertiesInheritDecodeByKindAndCache) {
    const auto theme = smallTheme();
    const ScreenStyle& home = theme->screenStyle(ScreenStyleType::Home);
    const ScreenStyle& search = theme->screenStyle(ScreenStyleType::Search);
    EXPECT_EQ(home.customProperty<bool>(ScreenStyleKey::UsesParentalGating), true);
    // The document has no "search" entry, so this false is common's, while home's own true
    // overrides it.
    EXPECT_EQ(search.customProperty<bool>(ScreenStyleKey::UsesParentalGating), false);
    // One key asked as text, then as colour.
    EXPECT_EQ(search.customProperty<std::string>(ScreenStyleKey::DividerColor), "white");
    // An answer cached for the key alone would return the text read just above; the kind asked for
    // has to count as well.
    EXPECT_EQ(search.customProperty<QColor>(ScreenStyleKey::DividerColor)->rgba(), qRgba(255, 255, 255, 255));
    EXPECT_FALSE(search.customColor(ScreenStyleKey::WebSettingsLinkColor));  // not a palette name: none
    EXPECT_FALSE(search.customProperty<bool>(ScreenStyleKey::DividerColor)); // wrong kind: none
    // home has its own custom properties but not this button, so inheritance goes key by key and
    // not by the whole block.
    const auto button = home.customProperty<ButtonColor>(ScreenStyleKey::AlertPrimaryButtonColor);
    ASSERT_TRUE(button);
    // The document gives the button no border_width, and 2 is the default; an explicit 0 is kept,
    // as the ColorSets test checks.
    EXPECT_EQ(button->borderWidth, 2.0);
    EXPECT_FALSE(home.customProperty<ButtonColor>(ScreenStyleKey::FeedbackPrimaryButton));
    // Even the required form gives an empty answer, without throwing, when neither home nor common
    // sets the key.
    EXPECT_FALSE(home.requiredCustomProperty<bool>(ScreenStyleKey::HidesVideoAirDate));
}

TEST(ColorSets, DecodeRequiredMembersDefaultsAndStateFallbacks) {
    Palette palette;
    palette.set(PaletteColor::white, Qt::white);
    palette.set(PaletteColor::black, Qt::black);
    const auto button = ButtonColor::decode(
        doc(R"({"background_color": "black", "text_color": "white", "highlighted_background_color": "white",
                "highlighted_text_color": "nope", "border_width": 0})"),
        palette);
    EXPECT_EQ(button.borderWidth, 0.0);
    EXPECT_EQ(button.cornerRadius, 0.0);
    // The unknown "nope" adds no entry and does not fail the decoding, so only the normal text
    // colour is left.
    EXPECT_EQ(button.textColors.size(), 1u);
    // A state is looked up as an exact combination. Highlighted alone finds its white, but
    // highlighted with selected does not borrow it and goes back to the normal black.
    EXPECT_EQ(button.background(ControlState::highlighted), QColor(Qt::white));
    // Highlighted and selected at once, and disabled, have no entry of their own.
    EXPECT_EQ(button.background(ControlState::highlighted | ControlState::selected), QColor(Qt::black));
    EXPECT_EQ(button.background(ControlState::disabled), QColor(Qt::black));
    EXPECT_FALSE(button.border(ControlState::normal));

    EXPECT_THROW(ButtonColor::decode(doc(R"({"background_color": "black"})"), palette), AppError);
    // A missing corner_radius gives 0, but one of the wrong type throws instead of taking that
    // default.
    EXPECT_THROW(
        ButtonColor::decode(
            doc(R"({"background_color": "black", "text_color": "white", "corner_radius": "4"})"), palette),
        AppError);
    const auto field = TextFieldColor::decode(doc(R"({"text_color": "white"})"), palette);
    EXPECT_FALSE(field.placeholderColor);
    EXPECT_EQ(field.cornerRadius, 0.0);
    // An opacity above 1 is kept as it is, not clamped, and an empty list of colours is accepted.
    // Leaving out the opacity, or listing a number as a colour, throws.
    const auto gradient = GradientColor::decode(doc(R"({"opacity": 1.5, "colors": []})"), palette);
    EXPECT_EQ(gradient.opacity, 1.5f);
    EXPECT_TRUE(gradient.colors.empty());
    EXPECT_THROW(GradientColor::decode(doc(R"({"colors": ["white"]})"), palette), AppError);
    EXPECT_THROW(GradientColor::decode(doc(R"({"opacity": 1, "colors": [3]})"), palette), AppError);
    // Here a border_width given as text reads as absent instead of throwing, unlike the button's
    // corner_radius. The unknown border colour is dropped too, but the background stays required.
    const auto circle = CircleColor::decode(doc(R"({"text_color": "white", "background_color": "black",
                                                   "border_color": "nope", "border_width": "2"})"),
                                            palette);
    EXPECT_FALSE(circle.borderColor);
    EXPECT_FALSE(circle.borderWidth);
    EXPECT_THROW(CircleColor::decode(doc(R"({"text_color": "white"})"), palette), AppError);
}

TEST(FontStyle, GivesInstalledFontsBySizeClassAndLineMetrics) {
    const auto style = FontStyle::parse(doc(
        R"({"name": "Inter-SemiBold", "sizeForCxC": 12, "sizeForCxR": 15, "sizeForRxC": 17, "sizeForRxR": 19})"));
    const auto font = style.font(SizeClass::CxR);
    ASSERT_TRUE(font);
    // The style's name includes the weight, while the font answers with the bare family. The pixel
    // size is the entry for the size class asked for: 15 for CxR, 19 for RxR.
    EXPECT_EQ(font->family(), QStringLiteral("Inter"));
    EXPECT_EQ(font->pixelSize(), 15);
    EXPECT_EQ(style.font(SizeClass::RxR)->pixelSize(), 19);
    EXPECT_FALSE(style.font(std::nullopt));
    // This style sets no line metrics, so there is no height to give, even with a valid font.
    EXPECT_FALSE(style.lineHeight(*font));
    const auto missing = FontStyle::parse(
        doc(R"({"name": "NoSuchFont", "sizeForCxC": 1, "sizeForCxR": 1, "sizeForRxC": 1, "sizeForRxR": 1,
                "minimumLineHeight": 30})"));
    // Qt would normally substitute another family for an unknown one; the style reports no font
    // instead. Its line height still works with a font from elsewhere, since the 30 comes from its
    // own minimumLineHeight.
    EXPECT_FALSE(missing.font(SizeClass::CxC));
    EXPECT_EQ(missing.lineHeight(*font), 30.0);
    // One size is not enough: the other three are missing here, and parsing throws rather than
    // reusing the 15 given for CxC... no size stands in for another.
    EXPECT_THROW(FontStyle::parse(doc(R"({"name": "Inter", "sizeForCxC": 1})")), AppError);
}

} // namespace
} // namespace ostrel
