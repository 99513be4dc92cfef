#include "core/StateFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sandbox {

nlohmann::json readStateFile(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        return nullptr;
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    return state.is_discarded() ? nlohmann::json(nullptr) : state;
}

void writeStateFile(const std::string& file, const nlohmann::json& state) {
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << state.dump(1);
        if (!out) {
            std::fprintf(stderr, "ostrel-sandbox: cannot write %s\n", temp.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec)
        std::fprintf(stderr, "ostrel-sandbox: cannot replace %s: %s\n", file.c_str(), ec.message().c_str());
}

} // namespace sandbox
