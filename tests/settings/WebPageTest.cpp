/*
 * Checks the scripts that restyle a web page, the policy that sorts the addresses it wants to
 * load, and the controller that joins both to a load state. The styling tests build a small theme
 * from JSON and look at the scripts for one page kind and size class by position, so the order of
 * the list is part of what they fix. The controller tests play the web engine by calling the load
 * methods themselves. They move a manual clock for time-outs and run the event loop where a result
 * may be posted.
 */
#include "WebContentStyling.h"
#include "WebPageController.h"

#include "platform/Clock.h"
#include "ui/kit/ContentState.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

/// A theme whose settings style carries the given custom properties over a common style that
/// asks for every page to be restyled.
std::shared_ptr<const Theme> theme(const std::string& settingsProperties) {
    // The settings text is spliced in as raw JSON, so it must be a complete object, with "{}" for
    // no properties. The three braces added after it close the settings style, the screen styles
    // and the document. The text colour and the switches sit in the common style, so the settings
    // style has to inherit them.
    const auto doc = Json::parse(R"({
        "color_palette": {"white": "#FFFFFF", "silver": "#B3B3B3", "cerulean": "#3399FF"},
        "font_styles": {
            "title5_": {"name": "Inter-SemiBold", "sizeForCxC": 19, "sizeForCxR": 20, "sizeForRxC": 22, "sizeForRxR": 24},
            "body1_": {"name": "Inter", "sizeForCxC": 15, "sizeForCxR": 16, "sizeForRxC": 17, "sizeForRxR": 17},
            "body1_heavy_": {"name": "Inter-SemiBold", "sizeForCxC": 15, "sizeForCxR": 16, "sizeForRxC": 17, "sizeForRxR": 17}},
        "screen_styles": {
            "common": {"text_color": "white", "custom_properties": {"should_style_faq_html": true,
                "should_style_terms_html": true, "should_style_privacy_policy_html": true}},
            "settings": {"custom_properties": )" +
                                 settingsProperties + "}}}");
    auto made = Theme::fromDocument(doc);
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().description());
    return made.value();
}

// An empty size means that no size class is known. The style is passed by pointer into the theme,
// so the theme must stay alive for the call.
QStringList scripts(WebPageKind kind, const Theme& t, std::optional<SizeClass> size, bool mainBrand = false) {
    return WebContentStyling::forPage(kind, mainBrand)
        .scripts(&t.screenStyle(ScreenStyleType::Settings), t, size);
}

// Compared as a whole string, while most other scripts are matched by a fragment.
const QString kTransparent = QStringLiteral("document.body.style.backgroundColor = 'rgba(0, 0, 0, 0.0)';");

TEST(WebContentStyling, TheFaqTakesTheThemesFontsColoursAndMarginsInOrder) {
    // Palette names are resolved before they reach the CSS: cerulean, #3399FF, comes out as 51,
    // 153, 255, and silver, #B3B3B3, as 179 three times.
    const auto t = theme(R"({"web_settings_link_color": "cerulean", "faq_body_text_color": "silver"})");
    const QStringList out = scripts(WebPageKind::faq, *t, SizeClass::RxR);
    // Positions 0 to 2 are the base rules; the six after them need a size class, which is why
    // three remain when none is given.
    ASSERT_EQ(out.size(), 9);
    EXPECT_EQ(out[0], kTransparent);
    EXPECT_TRUE(
        out[1].contains(QStringLiteral("a { color: rgba(51, 153, 255, 1.0); text-decoration: none; }")));
    // What the rules do not colour takes the screen's text colour.
    EXPECT_TRUE(
        out[2].contains(QStringLiteral("h4, h5, h6, p, li, td, th { color: rgba(255, 255, 255, 1.0); }")));
    // The font "Inter-SemiBold" from the theme is written as the family "Inter Semi Bold".
    EXPECT_TRUE(out[3].contains(QStringLiteral("h1 { font-family: Inter Semi Bold; font-weight: normal }")));
    EXPECT_TRUE(out[4].contains(QStringLiteral("getElementsByClassName('body')")));
    // Font sizes are scaled by 0.8: body1_ has 17 at RxR, and 17 * 0.8 is 13.600000000000001 as a
    // double. The digits are written out in full, so rounding them would fail here.
    EXPECT_TRUE(
        out[4].contains(QStringLiteral("nodes[i].style.font = 'normal 13.600000000000001pt Inter';")));
    EXPECT_TRUE(out[5].contains(QStringLiteral("nodes[i].style.color = 'rgba(179, 179, 179, 1.0)';")));
    EXPECT_TRUE(out[6].contains(QStringLiteral("getElementsByTagName('body')")));
    // The right margin depends on the size class, 145 here against 15 at CxR below; the other
    // three sides stay the same.
    EXPECT_TRUE(out[7].contains(QStringLiteral("body { margin: 0.0px 145.0px 0.0px 15.0px }")));
    EXPECT_TRUE(out[8].contains(QStringLiteral("html { -webkit-text-size-adjust: 100%; }")));
    const QStringList phone = scripts(WebPageKind::faq, *t, SizeClass::CxR);
    EXPECT_TRUE(phone[7].contains(QStringLiteral("body { margin: 0.0px 15.0px 0.0px 15.0px }")));
    // The same rule with the CxR size: 16 * 0.8 gives 12.8.
    EXPECT_TRUE(phone[4].contains(QStringLiteral("'normal 12.8pt Inter'")));
    // The main brand restyles the "container" elements too.
    EXPECT_EQ(scripts(WebPageKind::faq, *t, SizeClass::RxR, true).size(), 12);
    // Without a size class the fonts have no size: the base rules only.
    EXPECT_EQ(scripts(WebPageKind::faq, *t, std::nullopt).size(), 3);
}

TEST(WebContentStyling, AMissingValueStopsThereAndKeepsWhatCameBefore) {
    const auto plain = theme("{}");
    // No link colour and no FAQ colour: the page only turns transparent.
    EXPECT_EQ(scripts(WebPageKind::faq, *plain, SizeClass::CxR).size(), 2);
    EXPECT_EQ(scripts(WebPageKind::faq, *plain, SizeClass::CxR).first(), kTransparent);
    // Terms without their text colour: the base rules only.
    EXPECT_EQ(scripts(WebPageKind::terms, *plain, SizeClass::CxR).size(), 2);
    // With no link colour the base rules number two instead of three, so the terms' own scripts
    // begin at index 2.
    const auto terms = theme(R"({"terms_conditions_text_color": "silver"})");
    const QStringList out = scripts(WebPageKind::terms, *terms, SizeClass::CxC);
    ASSERT_EQ(out.size(), 13);
    EXPECT_TRUE(out[2].contains(QStringLiteral("getElementsByClassName('container')")));
    EXPECT_TRUE(out[5].contains(QStringLiteral("getElementsByTagName('h2')")));
    // The h2 elements use title5_, whose CxC size is 19: 19 * 0.8 is 15.200000000000001 as a
    // double.
    EXPECT_TRUE(out[5].contains(QStringLiteral("'normal 15.200000000000001pt Inter Semi Bold'")));
    // White is the screen's text colour. It follows the h2 font although the terms' own text
    // colour is silver.
    EXPECT_TRUE(out[6].contains(QStringLiteral("rgba(255, 255, 255, 1.0)")));
    EXPECT_TRUE(out[11].contains(QStringLiteral("h2,h3 { text-align: left; }")));
    EXPECT_TRUE(out[12].contains(QStringLiteral("body { margin: 0.0px 65.0px 0.0px 15.0px }")));
}

TEST(WebContentStyling, OnlyTheVideoPoliciesIgnoreTheThemesSwitches) {
    // This document has no settings entry, so the style looked up for Settings gets both the
    // switches and the video colour from the common style.
    const auto off = Theme::fromDocument(Json::parse(R"({"color_palette": {"silver": "#B3B3B3"},
        "font_styles": {"body1_": {"name": "Inter", "sizeForCxC": 15, "sizeForCxR": 16, "sizeForRxC": 17, "sizeForRxR": 17}},
        "screen_styles": {"common": {"custom_properties": {"should_style_faq_html": false,
            "should_style_terms_html": false, "should_style_privacy_policy_html": false,
            "video_services_text_color": "silver"}}}})"))
                         .value();
    const ScreenStyle* style = &off->screenStyle(ScreenStyleType::Settings);
    for (WebPageKind kind :
         {WebPageKind::faq, WebPageKind::terms, WebPageKind::privacyPolicy, WebPageKind::plain})
        EXPECT_TRUE(WebContentStyling::forPage(kind, false).scripts(style, *off, SizeClass::CxR).isEmpty());
    // The same theme and size that gave the other kinds an empty list give this kind three
    // scripts, the last in the colour the theme names for it.
    const QStringList video =
        WebContentStyling::forPage(WebPageKind::videoServices, false).scripts(style, *off, SizeClass::CxR);
    ASSERT_EQ(video.size(), 3);
    EXPECT_TRUE(video[2].contains(QStringLiteral("rgba(179, 179, 179, 1.0)")));
    EXPECT_FALSE(
        WebContentStyling::forPage(WebPageKind::videoServices, false).shouldAdaptLayoutForNavigation);
    EXPECT_TRUE(WebContentStyling::forPage(WebPageKind::faq, false).shouldAdaptLayoutForNavigation);
    EXPECT_TRUE(
        WebContentStyling::forPage(WebPageKind::faq, false).scripts(nullptr, *off, SizeClass::CxR).isEmpty());
}

TEST(WebContentStyling, NumbersAndInjectedTextAreWrittenSafely) {
    // At least one decimal is kept, so whole values read 12.0, 145.0 and 0.0, while 12.8 gains
    // nothing.
    EXPECT_EQ(cssNumber(16 * 0.8), QStringLiteral("12.8"));
    EXPECT_EQ(cssNumber(15 * 0.8), QStringLiteral("12.0"));
    EXPECT_EQ(cssNumber(145), QStringLiteral("145.0"));
    EXPECT_EQ(cssNumber(0), QStringLiteral("0.0"));
    // A quote in the CSS cannot end the script's string early.
    EXPECT_TRUE(
        jsInjectCSS(QStringLiteral("a { content: 'x' }")).contains(QStringLiteral("content: \\'x\\'")));
}

TEST(WebContentStyling, ATextCannotEndItsScriptLiteral) {
    // The backslash has to be escaped as well as the quote. In the third case the text is a,
    // backslash, quote; with the quote alone escaped, the two backslashes would pair up and the
    // quote would end the literal. Raw line breaks would end it too, and JavaScript counts U+2028
    // and U+2029 as line terminators.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Inter"), QStringLiteral("'Inter'")},
        {QStringLiteral("Bad'Font"), QStringLiteral("'Bad\\'Font'")},
        {QStringLiteral("a\\'"), QStringLiteral("'a\\\\\\''")},
        {QStringLiteral("one\ntwo\r"), QStringLiteral("'one\\ntwo\\r'")},
        {QString(QChar(0x2028)) + QChar(0x2029), QStringLiteral("'\\u2028\\u2029'")},
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(jsString(text), literal) << text.toStdString();
    // So does the name of the elements a statement restyles.
    EXPECT_TRUE(jsForEachElementByTagName(QStringLiteral("h'2"), QStringLiteral("x();"))
                    .contains(QStringLiteral("getElementsByTagName('h\\'2');")));
}

TEST(WebNavigationPolicy, OnlyWebAddressesLoadAndTheCloseAddressClosesThePage) {
    // The policy's callback writes into this vector by reference, so the vector is declared first
    // and outlives the policy.
    std::vector<QString> reported;
    const WebNavigationPolicy policy(QStringLiteral("https://optout-close.invalid/"),
                                     [&](const QString& address) { reported.push_back(address); });
    using D = WebNavigationPolicy::Decision;
    // The close address is matched as a prefix, which is why the longer address with a path and
    // query also closes. It is itself a web address, so it has to be tested before the rule that
    // lets web addresses load.
    const std::pair<const char*, D> cases[] = {
        {"http://127.0.0.1:8480/support/nielsen/opt-out", D::allow},
        {"https://example.test/page?choice=out", D::allow},
        {"https://optout-close.invalid/", D::close},
        {"https://optout-close.invalid/done?after=1", D::close},
        {"file:///etc/passwd", D::reject},
        {"javascript:alert(1)", D::reject},
        {"data:text/html,<b>x</b>", D::reject},
        {"ostreltve://settings", D::reject},
        {"tel:5551234", D::reject},
    };
    for (const auto& [url, decision] : cases)
        EXPECT_EQ(policy.decide(QUrl(QString::fromLatin1(url))), decision) << url;
    // Each allowed load is reported once, in order; the close address never is.
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("http://127.0.0.1:8480/support/nielsen/opt-out"),
                                              QStringLiteral("https://example.test/page?choice=out")}));
    // An empty close address matches every address.
    EXPECT_EQ(WebNavigationPolicy(QString(), {}).decide(QUrl(QStringLiteral("https://a.test/"))), D::close);
    // A policy built without arguments has no close address at all, which differs from an empty
    // one: it closes nothing and lets the same address load.
    EXPECT_EQ(WebNavigationPolicy().decide(QUrl(QStringLiteral("https://a.test/"))), D::allow);
}

TEST(WebPageController, SaysWhenThePageHasNoAddressOrFailsAndClosesAfterTheCloseAddress) {
    const auto t = theme("{}");
    int closed = 0;
    // Both theme callbacks hand out references into the theme, so each captures the shared pointer
    // by value and keeps the theme alive as long as the controller has them.
    auto make = [&](std::optional<QUrl> url) {
        WebPageController::Parts parts;
        parts.request.url = std::move(url);
        parts.request.styling = QStringLiteral("faq");
        parts.theme = [t]() -> const Theme& { return *t; };
        parts.style = [t] { return &t->screenStyle(ScreenStyleType::Settings); };
        parts.policy = WebNavigationPolicy(QStringLiteral("close://"), {});
        parts.close = [&] { ++closed; };
        return std::make_unique<WebPageController>(std::move(parts));
    };
    // With no address there is nothing to wait for, so the state is Failed from the start instead
    // of Loading.
    auto missing = make(std::nullopt);
    EXPECT_FALSE(missing->hasAddress());
    EXPECT_EQ(missing->state(), ContentState::Failed);

    auto page = make(QUrl(QStringLiteral("http://127.0.0.1/web/ostrel/faq")));
    EXPECT_EQ(page->state(), ContentState::Loading);
    page->loadFinished(false);
    EXPECT_EQ(page->state(), ContentState::Failed);
    page->loadStarted(); // Try Again
    page->loadFinished(true);
    EXPECT_EQ(page->state(), ContentState::Ready);
    // A refused link leaves the page shown, even when the engine reports the refusal as a failure.
    EXPECT_EQ(page->decideNavigation(QUrl(QStringLiteral("mailto:a@b.test"))), 1);
    // The engine may report a start and a failure for the link that was just refused. Taken at
    // face value, that pair would replace a page that is still on screen with the failure message.
    page->loadStarted();
    page->loadFinished(false);
    EXPECT_EQ(page->state(), ContentState::Ready);
    EXPECT_EQ(page->stylingScripts(1).first(), kTransparent);
    EXPECT_TRUE(page->adaptsLayoutForNavigation());

    EXPECT_EQ(page->decideNavigation(QUrl(QStringLiteral("close://now"))), 2);
    EXPECT_EQ(closed, 0) << "after the decision has been answered";
    // The close action runs from the event loop, after the engine has its answer, so the page is
    // not torn down inside its own callback.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    page->decideNavigation(QUrl(QStringLiteral("close://now")));
    // The posted close has to be dropped along with its page, so the count stays at 1 once events
    // run.
    page.reset(); // gone before the close ran: nothing happens
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

/// A page at `address` whose loads time out on `clock`.
std::unique_ptr<WebPageController> timedPage(ManualClock& clock, const char* address) {
    // The controller gets a plain pointer to the clock, so the clock must outlive it. The tests
    // declare the clock first, and locals are destroyed in reverse order.
    WebPageController::Parts parts;
    parts.request.url = QUrl(QString::fromLatin1(address));
    parts.theme = [t = theme("{}")]() -> const Theme& { return *t; };
    parts.clock = &clock;
    return std::make_unique<WebPageController>(std::move(parts));
}

TEST(WebPageController, ALoadWithoutProgressForAMinuteFailsAndStopsTheEngine) {
    ManualClock clock;
    auto made = timedPage(clock, "http://127.0.0.1/web/ostrel/faq");
    WebPageController& page = *made;
    QSignalSpy stops(&page, &WebPageController::loadTimedOut);

    // A server that never answers: the engine reports the start and nothing more.
    page.loadStarted();
    // The clock counts milliseconds: 59,000 is still inside the limit, and the next 1,000 reach
    // the full 60,000.
    clock.advance(59'000);
    EXPECT_EQ(page.state(), ContentState::Loading);
    clock.advance(1'000);
    EXPECT_EQ(page.state(), ContentState::Failed);
    // Running the event loop before counting also catches a signal that was posted instead of sent
    // directly.
    QCoreApplication::processEvents();
    EXPECT_EQ(stops.count(), 1);

    // Try Again: the minute starts afresh, and each sign of progress starts it again.
    page.loadStarted();
    EXPECT_EQ(page.state(), ContentState::Loading);
    // The two steps add up to 100 seconds since the start but only 50 since the last progress, so
    // the page is still loading.
    clock.advance(50'000);
    page.loadProgressed();
    clock.advance(50'000);
    EXPECT_EQ(page.state(), ContentState::Loading);
    page.loadFinished(true);
    // A finished load must cancel its timer. Twice the limit passes here without changing the
    // state or adding a stop.
    clock.advance(120'000);
    EXPECT_EQ(page.state(), ContentState::Ready);
    EXPECT_EQ(stops.count(), 1);

    // A link followed from the page: the shown page is loading again, and times out the same way.
    page.loadStarted();
    clock.advance(60'000);
    EXPECT_EQ(page.state(), ContentState::Failed);
    QCoreApplication::processEvents();
    EXPECT_EQ(stops.count(), 2);
    // Progress reported after the time-out does not bring the timer back.
    page.loadProgressed();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(WebPageController, ThePageTimesOutEvenWhenTheEngineNeverReportsAStart) {
    ManualClock clock;
    auto page = timedPage(clock, "http://127.0.0.1/web/ostrel/terms");
    // No start was reported, so the minute has to be counted from the construction of the
    // controller.
    clock.advance(60'000);
    EXPECT_EQ(page->state(), ContentState::Failed);

    // A page closed while loading leaves no timer behind.
    page->loadStarted();
    // A timer left in the clock would later call into a destroyed page.
    page.reset();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
} // namespace ostrel
