/*
 * Builds small HTML pages as strings: four help pages for a brand, and the page on measurement
 * choices. helpPage() turns the brand into a display name and picks a builder by page name, and
 * each builder passes its title and body markup to page(), which adds the shared head and style.
 * optOutPage() uses the same frame but depends on the viewer's choice instead of a brand. Nothing
 * is stored between calls, so the result follows from the arguments alone.
 */
#include "support/HelpPages.h"

#include "core/Text.h"

#include <cctype>
#include <map>

namespace sandbox {

namespace {

// Raises the first letter and leaves the rest, so "corvane" becomes "Corvane". An empty brand
// comes back empty.
std::string displayName(std::string brand) {
    // toupper() is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first.
    if (!brand.empty())
        brand[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(brand[0])));
    return brand;
}

// The pages carry their own light look, as a network's web pages do; the app restyles them.
std::string page(const std::string& title, const std::string& body) {
    // The title is text and goes through html(); the body is markup and is inserted as it stands,
    // so a caller that puts outside text into it must pass that text through html() itself.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           html(title) +
           "</title>\n<style>\n"
           "body { background: #ffffff; color: #222222; font: 16px Helvetica, Arial, sans-serif; margin: "
           "24px; }\n"
           "a { color: #0645ad; text-decoration: underline; }\n"
           "h1, h2, h3, h5 { font-family: Helvetica, Arial, sans-serif; color: #111111; }\n"
           "</style>\n</head>\n<body>\n" +
           body + "</body>\n</html>\n";
}

std::string faq(const std::string& name) {
    // The links at the end are relative. Served as /web/corvane/faq, "privacy" leads to
    // /web/corvane/privacy, so the page stays within its brand without knowing the brand's path.
    // This relies on the pages being siblings under one folder.
    return page(name + " FAQ",
                "<div class=\"container\">\n<h1>Frequently Asked Questions</h1>\n"
                "<p class=\"body\">Answers to the questions viewers ask most about the " +
                    name +
                    " app.</p>\n"
                    "<h1>Why do some episodes ask me to sign in?</h1>\n"
                    "<p class=\"body\">Recent episodes are included with your TV subscription. Sign in "
                    "with your TV provider once and every episode opens.</p>\n"
                    "<h1>Why can't I watch the live stream?</h1>\n"
                    "<p class=\"body\">The live stream is your local station's. Turn on location so the "
                    "app can find it; outside a station's area the stream is not available.</p>\n"
                    "<h1>Captions</h1>\n"
                    "<p class=\"body\">Tap the CC button in the player to turn captions on or off.</p>\n"
                    "<h1>Still need help?</h1>\n"
                    "<p class=\"body\">Use Contact Us in the app's settings, or read our "
                    "<a href=\"privacy\">privacy policy</a> and <a href=\"terms\">terms of use</a>.</p>\n"
                    "</div>\n");
}

std::string terms(const std::string& name) {
    // The date is fixed text and section 3 points the reader to it, so a change of wording needs a
    // new date here too.
    return page(name + " Terms of Use",
                "<div class=\"container\">\n<h2>Terms of Use</h2>\n"
                "<h5>Last updated December 1, 2026</h5>\n"
                "<p>These terms govern your use of the " +
                    name +
                    " app and the videos in it. By using the app you accept them.</p>\n"
                    "<h3>1. Your account</h3>\n"
                    "<p>Signing in with a TV provider links your subscription; you may unlink it at any "
                    "time in the app's settings.</p>\n"
                    "<h3>2. Use of the videos</h3>\n"
                    "<p>The videos are for your personal, non-commercial viewing only.</p>\n"
                    "<h3>3. Changes</h3>\n"
                    "<p>We may change these terms; the date above tells you when they last changed. See "
                    "also our <a href=\"privacy\">privacy policy</a>.</p>\n"
                    "</div>\n");
}

std::string privacy(const std::string& name) {
    // The other three help pages link here by the relative name "privacy", so renaming this page
    // in helpPage() means changing their links as well.
    return page(name + " Privacy Policy",
                "<div class=\"container\">\n<h1>Privacy Policy</h1>\n"
                "<p>This policy explains what the " +
                    name +
                    " app collects and why.</p>\n"
                    "<h2>What we collect</h2>\n"
                    "<p>The episodes you watch and how far, your favourites, and the station nearest to "
                    "you when you allow location.</p>\n"
                    "<h2>Your choices</h2>\n"
                    "<p>You can turn off location at any time and opt out of measurement from the app's "
                    "settings. Questions: <a href=\"mailto:privacy@example.test\">privacy@example.test</a>."
                    "</p>\n</div>\n");
}

std::string videoServices(const std::string& name) {
    return page(name + " Video Viewing Policies",
                "<div class=\"container\">\n<h1>Video Viewing Policies</h1>\n"
                "<p>When you watch videos in the " +
                    name +
                    " app, we share the titles you watch with our measurement partners so that they can "
                    "count the audience. Nothing that names you is shared.</p>\n"
                    "<p>You may withdraw your consent at any time; read the "
                    "<a href=\"privacy\">privacy policy</a> to learn how.</p>\n</div>\n");
}

} // namespace

std::optional<std::string> helpPage(const std::string& brand, const std::string& name) {
    // The brand is not checked here; the web route asks isBrand() before it calls.
    const std::string shown = displayName(brand);
    // Page names are compared exactly, with case. They are also the last part of the page's
    // address, and relative links use them.
    if (name == "faq")
        return faq(shown);
    if (name == "terms")
        return terms(shown);
    if (name == "privacy")
        return privacy(shown);
    if (name == "video-services")
        return videoServices(shown);
    // The web route turns this into its 404 page.
    return std::nullopt;
}

std::string optOutPage(const std::string& choice, const std::string& closeAddress) {
    // The sentence reflects only the argument. A value other than "out" or "in", including an
    // empty one from a first visit without a query, gives the neutral third sentence.
    const std::string state = choice == "out"  ? "You have opted out of measurement on this device."
                              : choice == "in" ? "Measurement is on for this device."
                                               : "Measurement is on unless you opt out.";
    // The two choice links hold only a query, so the browser loads the same path again with the
    // new choice. The close address goes through html() because it lands inside a quoted
    // attribute.
    return page("About Measurement and Your Choices",
                "<div class=\"container\">\n<h1>About Measurement and Your Choices</h1>\n"
                "<p>Our measurement partner counts how many people watch, so that programmes can be "
                "ranked. It collects no name or e-mail address.</p>\n"
                "<p id=\"state\">" +
                    html(state) +
                    "</p>\n"
                    "<p><a id=\"opt-out\" href=\"?choice=out\">Opt out</a> &middot; "
                    "<a id=\"opt-in\" href=\"?choice=in\">Opt back in</a></p>\n"
                    "<p><a id=\"close\" href=\"" +
                    html(closeAddress) + "\">Close</a></p>\n</div>\n");
}

} // namespace sandbox
