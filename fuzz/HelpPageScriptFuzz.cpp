// Arbitrary font names and sizes in the theme that restyles the help pages: every script built for
// every kind of page and size class keeps what the theme said inside its string literals. With the
// literals blanked out, each script must read as one the builder makes from a plain theme.

#include "WebContentStyling.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "ui/theme/Theme.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ostrel;

constexpr std::array kKinds = {WebPageKind::terms, WebPageKind::faq, WebPageKind::privacyPolicy,
                               WebPageKind::videoServices, WebPageKind::plain};
constexpr std::array<std::optional<SizeClass>, 5> kSizeClasses = {
    SizeClass::CxC, SizeClass::CxR, SizeClass::RxR, SizeClass::RxC, std::nullopt};

/// What a script does once the contents of its string literals are left out: its code, with each
/// literal as ''. None when a literal is left open, or holds a line break, which ends it early.
std::optional<QString> skeleton(const QString& script) {
    QString code;
    std::optional<QChar> quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote) {
            code += c;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            continue;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return std::nullopt;
        if (c == QLatin1Char('\\'))
            ++i; // the next character is the literal's, whatever it is
        else if (c == *quote) {
            code += c;
            quote.reset();
        }
    }
    if (quote)
        return std::nullopt;
    return code;
}

struct Fonts {
    std::string heading = "Inter-SemiBold", body = "Inter", heavy = "Inter-SemiBold";
    std::int64_t size = 16; // the theme's sizes are whole points
};

std::shared_ptr<const Theme> themeWith(const Fonts& fonts) {
    auto style = [&](const std::string& name) {
        return Json{{"name", name},
                    {"sizeForCxC", fonts.size},
                    {"sizeForCxR", fonts.size},
                    {"sizeForRxC", fonts.size},
                    {"sizeForRxR", fonts.size}};
    };
    const Json document = {
        {"color_palette", {{"white", "#FFFFFF"}, {"silver", "#B3B3B3"}, {"cerulean", "#3399FF"}}},
        {"font_styles",
         {{"title5_", style(fonts.heading)},
          {"body1_", style(fonts.body)},
          {"body1_heavy_", style(fonts.heavy)}}},
        {"screen_styles",
         {{"common",
           {{"text_color", "white"},
            {"custom_properties",
             {{"should_style_faq_html", true},
              {"should_style_terms_html", true},
              {"should_style_privacy_policy_html", true}}}}},
          {"settings",
           {{"custom_properties",
             {{"web_settings_link_color", "cerulean"},
              {"faq_body_text_color", "silver"},
              {"terms_conditions_text_color", "silver"},
              {"video_services_text_color", "white"}}}}}}}};
    auto made = Theme::fromDocument(document);
    return made.ok() ? made.value() : nullptr;
}

/// Every script the builder makes with that theme, for each page, size class and brand.
std::vector<QString> everyScript(const Theme& theme) {
    std::vector<QString> scripts;
    for (WebPageKind kind : kKinds)
        for (const std::optional<SizeClass>& sizeClass : kSizeClasses)
            for (bool mainBrand : {false, true})
                for (const QString& script :
                     WebContentStyling::forPage(kind, mainBrand)
                         .scripts(&theme.screenStyle(ScreenStyleType::Settings), theme, sizeClass))
                    scripts.push_back(script);
    return scripts;
}

const std::set<QString>& plainSkeletons() {
    static const std::set<QString> skeletons = [] {
        std::set<QString> found;
        const auto theme = themeWith(Fonts{});
        if (!theme)
            std::abort(); // the plain theme must load
        for (const QString& script : everyScript(*theme))
            found.insert(skeleton(script).value_or(QString()));
        return found;
    }();
    return skeletons;
}

/// The input's fields, parted by NUL: the heading's, the body's and the heavy font's names, then
/// the size.
Fonts fontsFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && fields.size() < 4)
            fields.emplace_back();
        else
            fields.back().push_back(static_cast<char>(data[i]));
    }
    fields.resize(4);
    Fonts fonts;
    fonts.heading = fields[0];
    fonts.body = fields[1];
    fonts.heavy = fields[2];
    fonts.size = fields[3].empty() ? 16 : std::strtoll(fields[3].c_str(), nullptr, 10);
    return fonts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ostrel::Log::setFilter(ostrel::LogLevelFilter::off);
    (void)plainSkeletons();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fonts fonts = fontsFrom(data, size);
    // A name the theme cannot hold as text (not UTF-8) makes no theme: nothing to build.
    std::shared_ptr<const Theme> theme;
    try {
        theme = themeWith(fonts);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    if (!theme)
        return 0;
    for (const QString& script : everyScript(*theme)) {
        const std::optional<QString> code = skeleton(script);
        if (!code || !plainSkeletons().contains(*code)) {
            std::fprintf(stderr, "a theme's text escaped its literal:\n%s\n", script.toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
