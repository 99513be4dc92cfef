/*
 * Converts bytes to base64 text and back, and to URL-encoded text in which spaces become "+". The
 * encoder indexes kAlphabet and the decoder computes the same positions in symbolValue, so a
 * change to one needs the same change in the other.
 */
#include "nimbrel/WebCodec.h"

#include "foundation/Text.h"

#include <algorithm>

namespace ostrel::webcodec {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Gives -1 for anything outside the alphabet, including the padding sign "=".
int symbolValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string base64FromData(const QByteArray& data) {
    std::string out;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; i += 3) {
        // Missing bytes at the end count as zero and their symbols become "=". The single byte
        // 0x4D gives the indexes 19 and 16, hence "TQ==".
        const unsigned v = (b[i] << 16) | ((i + 1 < n ? b[i + 1] : 0) << 8) | (i + 2 < n ? b[i + 2] : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    return out;
}

QByteArray dataFromBase64(std::string_view text) {
    // One non-ASCII byte anywhere empties the whole result, while other foreign characters, such
    // as line breaks, are merely skipped.
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127)
            return {};
    QByteArray out;
    unsigned acc = 0;
    int count = 0;
    for (char c : text) {
        const int v = symbolValue(static_cast<unsigned char>(c));
        if (v < 0)
            continue;
        acc = (acc << 6) | static_cast<unsigned>(v);
        if (++count == 4) {
            out.append(static_cast<char>((acc >> 16) & 0xff));
            out.append(static_cast<char>((acc >> 8) & 0xff));
            out.append(static_cast<char>(acc & 0xff));
            acc = 0;
            count = 0;
        }
    }
    // Two leftover symbols hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and 1232
    // >> 4 is 0x4D again. Three hold two bytes and 2 filler bits; a single one is dropped, as 6
    // bits make no byte.
    if (count == 2)
        out.append(static_cast<char>((acc >> 4) & 0xff));
    else if (count == 3) {
        out.append(static_cast<char>((acc >> 10) & 0xff));
        out.append(static_cast<char>((acc >> 2) & 0xff));
    }
    return out;
}

std::string percentEncoded(std::string_view text, bool (*escaped)(unsigned char)) {
    return text::percentEncoded(text, escaped);
}

std::string urlEncodedFromData(const QByteArray& data) {
    // Spaces pass the escaping and become "+" afterwards; a "+" of the data is escaped.
    std::string out = percentEncoded(
        std::string_view(data.constData(), static_cast<size_t>(data.size())), [](unsigned char c) {
            const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '.' || c == '_' || c == '~' || c == ' ';
            return !kept;
        });
    std::replace(out.begin(), out.end(), ' ', '+');
    return out;
}

} // namespace ostrel::webcodec
