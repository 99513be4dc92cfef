#include "ProviderLogos.h"

#include <map>

namespace sandbox::providers {
namespace {

struct Mark {
    std::string emblem; // drawn within x 8..72, y 8..72
    std::string word;   // the word mark, from x 84
};

const std::map<std::string, Mark>& marks() {
    static const std::map<std::string, Mark> all{
        // A lamp's glow: a disc with rays, in amber.
        {"lumencable",
         {R"(<circle cx="40" cy="40" r="15" fill="#F2A900"/>)"
          R"(<g stroke="#F2A900" stroke-width="5" stroke-linecap="round">)"
          R"(<line x1="40" y1="10" x2="40" y2="18"/><line x1="40" y1="62" x2="40" y2="70"/>)"
          R"(<line x1="10" y1="40" x2="18" y2="40"/><line x1="62" y1="40" x2="70" y2="40"/>)"
          R"(<line x1="19" y1="19" x2="25" y2="25"/><line x1="55" y1="55" x2="61" y2="61"/>)"
          R"(<line x1="61" y1="19" x2="55" y2="25"/><line x1="25" y1="55" x2="19" y2="61"/></g>)",
          R"(<text x="84" y="42" font-family="Inter" font-size="26" font-weight="800" fill="#3A2A00">Lumen</text>)"
          R"(<text x="86" y="62" font-family="Inter" font-size="13" font-weight="600" letter-spacing="4" fill="#B07A00">CABLE</text>)"}},
        // A compass needle pointing north, in teal.
        {"northwire",
         {R"(<circle cx="40" cy="40" r="30" fill="none" stroke="#00857F" stroke-width="5"/>)"
          R"(<path d="M40 14 L50 44 L40 38 L30 44 Z" fill="#00A3A1"/>)"
          R"(<path d="M40 66 L30 44 L40 50 L50 44 Z" fill="#0B3B3A"/>)",
          R"(<text x="84" y="50" font-family="Inter" font-size="17" font-weight="800" fill="#0B3B3A">NORTHWIRE</text>)"}},
        // A holly leaf, in green.
        {"Hollin_SSO",
         {R"(<path d="M14 58 C22 30 42 14 68 12 C64 40 46 60 14 58 Z" fill="#3C8D3F"/>)"
          R"(<path d="M18 56 C32 44 46 32 62 18" stroke="#E8F3E8" stroke-width="3" fill="none"/>)"
          R"(<circle cx="62" cy="60" r="6" fill="#C62828"/>)",
          R"(<text x="84" y="52" font-family="Inter" font-size="30" font-weight="700" font-style="italic" fill="#1E4620">hollin</text>)"}},
        // A bird in flight over a fibre's arc, in sky blue.
        {"skylark",
         {R"(<path d="M10 50 C22 36 32 36 40 46 C48 30 60 24 72 26 C60 32 52 42 46 56 C40 48 26 44 10 50 Z" fill="#2D9CDB"/>)"
          R"(<path d="M12 66 Q40 54 70 66" stroke="#1565A8" stroke-width="4" fill="none" stroke-linecap="round"/>)",
          R"(<text x="84" y="42" font-family="Inter" font-size="25" font-weight="800" fill="#0D3B66">Skylark</text>)"
          R"(<text x="86" y="62" font-family="Inter" font-size="13" font-weight="600" letter-spacing="3" fill="#2D9CDB">FIBER</text>)"}},
        // A satellite's orbit round a bright body, in violet.
        {"blockedtv",
         {R"svg(<ellipse cx="40" cy="40" rx="31" ry="12" fill="none" stroke="#7B3FE4" stroke-width="4" transform="rotate(-25 40 40)"/>)svg"
          R"(<circle cx="40" cy="40" r="12" fill="#7B3FE4"/><circle cx="66" cy="26" r="5" fill="#F5B700"/>)",
          R"(<text x="84" y="42" font-family="Inter" font-size="17" font-weight="800" fill="#2E1065">BRIGHTLINE</text>)"
          R"(<text x="86" y="62" font-family="Inter" font-size="12" font-weight="600" letter-spacing="3" fill="#7B3FE4">SATELLITE</text>)"}},
    };
    return all;
}

} // namespace

std::string providerLogoSvg(const std::string& providerId, const std::string& escapedName) {
    std::string body;
    if (const auto found = marks().find(providerId); found != marks().end()) {
        body = found->second.emblem + found->second.word;
    } else {
        // A badge with the name: a rounded band in a quiet slate.
        body =
            R"(<rect x="4" y="14" width="192" height="52" rx="26" fill="#37474F"/>)"
            R"(<text x="100" y="48" text-anchor="middle" font-family="Inter" font-size="20" font-weight="700" fill="#FFFFFF">)" +
            escapedName + "</text>";
    }
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80" viewBox="0 0 200 80">)" + body +
           "</svg>";
}

} // namespace sandbox::providers
