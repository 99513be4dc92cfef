// Writes the packaged configuration and analytics documents of every brand and environment
// from one base and each brand's differences, and checks each configuration document the
// way the app does when it starts, so that a broken brand fails the build.
//
//   ostrel-resgen SOURCE_DIR OUTPUT_DIR
//
// SOURCE_DIR holds base.json, analytics.json and brands/<brand>.json. Each file has an "all"
// section and one per environment suffix ("dev", "acc", "stage", "prod"); later sections win,
// objects merge member by member. In every text, {brand}, {brand_name}, {app_name} and {env}
// are replaced; {services} stays for the app to resolve against its services origin.

#include "config/Brand.h"
#include "config/ConfigurationMetadata.h"
#include "config/PackagedConfiguration.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

bool readJson(const std::string& path, json& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ostrel-resgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    out = json::parse(text.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        std::fprintf(stderr, "ostrel-resgen: %s is not a JSON object\n", path.c_str());
        return false;
    }
    return true;
}

void overlay(json& target, const json& patch) {
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it->is_object() && target.contains(it.key()) && target[it.key()].is_object())
            overlay(target[it.key()], *it);
        else
            target[it.key()] = *it;
    }
}

void replaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

void substitute(json& value, const std::vector<std::pair<std::string, std::string>>& tokens) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        for (const auto& [token, replacement] : tokens)
            replaceAll(text, token, replacement);
        value = text;
    } else if (value.is_structured()) {
        for (auto& element : value)
            substitute(element, tokens);
    }
}

json layered(const json& base, const json& brand, const std::string& suffix) {
    json out = json::object();
    for (const json* source : {&base, &brand}) {
        for (const char* section : {"all", suffix.c_str()}) {
            if (source->contains(section))
                overlay(out, (*source)[section]);
        }
    }
    return out;
}

bool write(const std::string& path, const json& document) {
    std::ofstream out(path, std::ios::trunc);
    out << document.dump(2) << '\n';
    if (!out) {
        std::fprintf(stderr, "ostrel-resgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ostrel-resgen SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    json base, analytics;
    if (!readJson(source + "/base.json", base) || !readJson(source + "/analytics.json", analytics))
        return 1;
    auto metadata = ostrel::ConfigurationMetadata::app();
    // Addresses under the services origin are checked as they will read at run time.
    metadata->setServicesOrigin(QStringLiteral("http://services.invalid"));

    for (int i = 0; i < ostrel::kBrandCount; ++i) {
        const auto brand = static_cast<ostrel::Brand>(i);
        const std::string raw(ostrel::brandRawKey(brand));
        json differences;
        if (!readJson(source + "/brands/" + raw + ".json", differences))
            return 1;
        for (auto environment : ostrel::kAllEnvironments) {
            const std::string name = ostrel::configResourceName(brand, environment).toStdString();
            const std::string suffix = name.substr(name.rfind('_') + 1);
            const std::vector<std::pair<std::string, std::string>> tokens = {
                {"{brand}", raw},
                {"{brand_name}", ostrel::brandDisplayName(brand).toStdString()},
                {"{app_name}", ostrel::brandAppName(brand).toStdString()},
                {"{env}", suffix}};

            json config = layered(base, differences, suffix);
            substitute(config, tokens);
            if (auto checked = ostrel::checkPackagedDocument(metadata, config); !checked) {
                std::fprintf(stderr, "ostrel-resgen: %s: %s\n", name.c_str(),
                             checked.error().summary().c_str());
                return 1;
            }
            const std::string analyticsName =
                ostrel::analyticsConfigResourceName(brand, environment).toStdString();
            json analyticsDocument =
                layered(analytics, json::object(), std::string(ostrel::analyticsSuffix(environment)));
            substitute(analyticsDocument, tokens);
            if (!write(output + "/" + name + ".json", config) ||
                !write(output + "/" + analyticsName + ".json", analyticsDocument))
                return 1;
        }
    }
    return 0;
}
