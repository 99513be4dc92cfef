/*
 * Loads the packaged theme of each brand and checks it three ways: the needed style keys and fonts
 * are present, text colours contrast enough with what lies behind them, and a real QML switch
 * shows a visible knob. The colour helpers form a chain: contrast() flattens its first colour onto
 * its second with over(), then luminance() weighs the channels that channel() has linearised. The
 * tests share no state; each loads its themes anew through ThemeRegistry.
 */
#include "ui/modal/UiServices.h"
#include "ui/theme/Theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace ostrel {
namespace {

std::vector<Brand> allBrands() {
    std::vector<Brand> brands;
    // Relies on the enumerators running from 0 to kBrandCount - 1 without gaps, since each index
    // is cast straight to a Brand.
    for (int i = 0; i < kBrandCount; ++i)
        brands.push_back(static_cast<Brand>(i));
    return brands;
}

// Undoes the sRGB transfer curve for one channel in 0..1, because luminance is a weighted sum of
// linear light. Values near black use the straight segment; 0.5 takes the power branch and gives
// about 0.21.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Source-over blending that yields an opaque colour. The alpha of bottom is ignored, so a
// translucent bottom must be flattened first. White at alpha 0.7 over black gives 0.7 in each
// channel.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// WCAG contrast of a possibly translucent colour drawn on an opaque one.
double contrast(const QColor& text, const QColor& background) {
    const double a = luminance(over(text, background)), b = luminance(background);
    // Taking the larger value first keeps the ratio at 1 or above whichever colour is lighter.
    // Black on white gives 1.05 / 0.05 = 21, the maximum.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(BrandThemes, EveryBrandLoadsWithItsRequiredKeys) {
    const ScreenStyleKey required[] = {
        ScreenStyleKey::HidesShowNameHighlight,
        ScreenStyleKey::HidesVideoAirDate,
        ScreenStyleKey::HidesEpisodesClipsToggle,
        ScreenStyleKey::HidesShowsCategoryToggle,
        ScreenStyleKey::HidesShowAirDate,
        ScreenStyleKey::HidesVideoServicesButton,
        ScreenStyleKey::VideoTitleIsUppercase,
        ScreenStyleKey::PlayerStreamLabelAlignsTop,
        ScreenStyleKey::PlayerStreamLabelAlignsCenter,
        ScreenStyleKey::HidesPlayerExpandableSchedule,
        ScreenStyleKey::ScheduleHidesShowName,
        ScreenStyleKey::WatchlistShowHeaderIsUppercase,
        ScreenStyleKey::UsesParentalGating,
        ScreenStyleKey::ShouldStylePrivacyPolicyHtml,
        ScreenStyleKey::ShouldStyleTermsHtml,
        ScreenStyleKey::ShouldStyleFAQHtml,
    };
    for (Brand b : allBrands()) {
        const std::string brand(brandRawKey(b));
        const auto theme = ThemeRegistry::loadPackaged(b);
        // Fatal, because the theme is dereferenced next; one brand that fails to load ends the
        // test before later brands are checked.
        ASSERT_TRUE(theme.ok()) << brand << ": " << theme.error().description();
        const ScreenStyle& common = (*theme)->commonStyle();
        for (ScreenStyleKey key : required)
            EXPECT_TRUE(common.ownCustomProperty<bool>(key)) << brand << " " << screenStyleKeyName(key);
        EXPECT_TRUE(common.ownCustomProperty<GradientColor>(ScreenStyleKey::BackgroundGradient)) << brand;
        EXPECT_TRUE(common.ownCustomProperty<GradientColor>(ScreenStyleKey::CarouselGradient)) << brand;
        EXPECT_TRUE(common.ownCustomProperty<GradientColor>(ScreenStyleKey::VideoTileGradient)) << brand;
        EXPECT_TRUE(common.ownCustomProperty<TextFieldColor>(ScreenStyleKey::ContactUsTextFieldColor))
            << brand;
        // Every font style key has a style, and the font is installed.
        for (int i = 0; i < fontStyleTypeCount(); ++i) {
            const FontStyle* font = (*theme)->fontStyle(static_cast<FontStyleType>(i));
            // Fatal as well, since the next line calls through the pointer.
            ASSERT_TRUE(font) << brand << " " << fontStyleTypeName(static_cast<FontStyleType>(i));
            EXPECT_TRUE(font->font(SizeClass::CxR)) << font->name().toStdString();
        }
    }
}

TEST(BrandThemes, BrandsDifferAndTextStaysReadable) {
    // Holds one packed RGBA value per distinct accent, so two brands with the same tint leave the
    // set smaller than kBrandCount.
    std::set<QRgb> accents;
    bool someBrandGates = false;
    for (Brand b : allBrands()) {
        const std::string brand(brandRawKey(b));
        const auto theme = ThemeRegistry::loadPackaged(b).value();
        const ScreenStyle& common = theme->commonStyle();
        accents.insert(common.tintColor()->rgba());
        someBrandGates |= *common.customProperty<bool>(ScreenStyleKey::UsesParentalGating);
        for (int t = 0; t < screenStyleTypeCount(); ++t) {
            const ScreenStyle& style = theme->screenStyle(static_cast<ScreenStyleType>(t));
            const QColor background = *style.backgroundColor();
            // 4.5 is the WCAG AA minimum for normal-sized text.
            EXPECT_GE(contrast(*style.textColor(), background), 4.5) << brand;
            for (const char* secondary : {"white70", "white60"})
                EXPECT_GE(contrast(theme->color(secondary), background), 4.5) << brand << " " << secondary;
        }
        // A favourite's delete button writes the screen's button text on the delete gradient.
        const auto remove =
            common.customProperty<GradientColor>(ScreenStyleKey::WatchlistDeleteBackgroundColor);
        ASSERT_TRUE(remove) << brand;
        // Iterates by copy so the alpha can be changed without touching the theme. The gradient's
        // opacity multiplies each stop's own alpha: 0.8 with opacity 0.5 becomes 0.4. The fill is
        // then flattened onto the screen colour, as contrast() expects an opaque background.
        for (QColor fill : remove->colors) {
            fill.setAlphaF(fill.alphaF() * remove->opacity);
            EXPECT_GE(
                contrast(common.buttonTextColor().value_or(Qt::white), over(fill, *common.backgroundColor())),
                4.5)
                << brand << " watchlist delete";
        }
        // Badges and highlighted captions on the accent take the dark text of the accent's buttons.
        EXPECT_GE(contrast(theme->color("darkAzureBlue"), *common.tintColor()), 4.5) << brand;
        // Probes each key as a button colour and then as a text field colour, skipping those that
        // yield neither, so a newly added key of either type is covered without editing a list
        // here.
        for (int k = 0; k < screenStyleKeyCount(); ++k) {
            const auto key = static_cast<ScreenStyleKey>(k);
            const QColor screen = *common.backgroundColor();
            if (auto button = common.customProperty<ButtonColor>(key)) {
                for (unsigned state : {ControlState::normal, ControlState::highlighted}) {
                    const QColor fill = over(*button->background(state), screen);
                    EXPECT_GE(contrast(*button->text(state), fill), 4.5)
                        << brand << " " << screenStyleKeyName(key);
                }
            }
            if (auto field = common.customProperty<TextFieldColor>(key)) {
                // A field without its own background is measured against the screen colour showing
                // through.
                const QColor fill = over(field->backgroundColor.value_or(screen), screen);
                EXPECT_GE(contrast(field->textColor, fill), 4.5) << brand;
                // With no placeholder colour set, this repeats the text colour check.
                EXPECT_GE(contrast(field->placeholderColor.value_or(field->textColor), fill), 4.5) << brand;
            }
        }
    }
    EXPECT_EQ(accents.size(), std::size_t(kBrandCount));
    EXPECT_TRUE(someBrandGates);
}

// A switch's knob stands out from its track in every brand, on and off; a light accent (zintar's
// yellow, pondex's lime) takes a dark knob, where a white one would all but vanish.
TEST(BrandThemes, EverySwitchKnobStandsOutFromItsTrack) {
    for (Brand b : allBrands()) {
        const std::string brand(brandRawKey(b));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const auto theme = ThemeRegistry::loadPackaged(b).value();
        // The theme is set before the switch is created, so its bindings first evaluate against
        // this brand's colours.
        UiServices::of(engine).setTheme(b, theme);
        for (bool on : {true, false}) {
            QQmlComponent component(&engine);
            component.setData(QByteArray("import Ostrel.Ui\nOstrelSwitch { text: \"Location\"; checked: ") +
                                  (on ? "true" : "false") + " }",
                              QUrl());
            // The caller owns what create() returns. Declared after the component and the engine,
            // the control is destroyed before both. A QML error gives null, and the assertion
            // below then prints the component's error text.
            std::unique_ptr<QObject> control(component.create());
            ASSERT_TRUE(control) << component.errorString().toStdString();
            auto* track = control->property("indicator").value<QQuickItem*>();
            ASSERT_TRUE(track);
            // findChild matches on objectName, so the switch's QML must keep that name on its
            // knob. Both item pointers belong to the control and are valid only within this
            // iteration.
            auto* knob = track->findChild<QQuickItem*>(QStringLiteral("switchKnob"));
            ASSERT_TRUE(knob);
            // The track may be translucent over the screen.
            const QColor trackColour =
                over(track->property("color").value<QColor>(), *theme->commonStyle().backgroundColor());
            const QColor knobColour = knob->property("color").value<QColor>();
            // 3.0 is the WCAG minimum for user interface parts, lower than the 4.5 used for text.
            EXPECT_GE(contrast(knobColour, trackColour), 3.0) << brand << (on ? " on" : " off");
            // Off, and on where the theme's knob already stands out, the knob keeps its colour.
            const QColor thumb = *theme->commonStyle().customColor(ScreenStyleKey::ToggleThumbColor);
            // When on, the other brands only have to meet the ratio above, which leaves their knob
            // free to differ from the theme's thumb colour.
            if (!on || b == Brand::Ostrel) {
                EXPECT_EQ(knobColour, thumb) << brand << (on ? " on" : " off");
            }
        }
    }
}

} // namespace
} // namespace ostrel
