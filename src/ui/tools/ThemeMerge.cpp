// Builds a brand's theme document at build time: the base theme with the brand's differences
// laid over it. Objects merge member by member; any other value replaces; null removes.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

void overlay(nlohmann::json& base, const nlohmann::json& diff) {
    for (auto it = diff.begin(); it != diff.end(); ++it) {
        if (it->is_null())
            base.erase(it.key());
        else if (it->is_object() && base.contains(it.key()) && base[it.key()].is_object())
            overlay(base[it.key()], *it);
        else
            base[it.key()] = *it;
    }
}

bool read(const char* path, nlohmann::json& out) {
    std::ifstream in(path);
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        std::cerr << "theme-merge: " << path << " is not a JSON object\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ostrel-theme-merge BASE.json BRAND.json OUT.json\n";
        return 2;
    }
    nlohmann::json base, diff;
    if (!read(argv[1], base) || !read(argv[2], diff))
        return 1;
    overlay(base, diff);
    std::ofstream out(argv[3]);
    out << base.dump(1) << '\n';
    return out ? 0 : 1;
}
