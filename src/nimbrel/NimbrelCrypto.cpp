#include "nimbrel/NimbrelCrypto.h"

#include "foundation/Json.h"
#include "foundation/Text.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace ostrel::crypto {

namespace {
std::string hex(const unsigned char* bytes, unsigned n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
} // namespace

std::string sha256Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, EVP_sha256(), nullptr);
    return hex(md, n);
}

QByteArray dataWithHexString(const std::string& text) {
    QByteArray out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = ostrel::text::hexDigit(static_cast<unsigned char>(text[i]));
        const int lo = ostrel::text::hexDigit(static_cast<unsigned char>(text[i + 1]));
        if (hi < 0)
            out.append('\0');
        else if (lo < 0)
            out.append(static_cast<char>(hi));
        else
            out.append(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::optional<Json> decryptResponse(const Json& response, const std::string& secretKey,
                                    const std::string& prf) {
    if (!response.is_object() || !response.contains("iv") || !response.contains("authorized") ||
        !response["iv"].is_string() || !response["authorized"].is_string())
        return std::nullopt;
    const EVP_MD* md = prf == "kCCPRFHmacAlgSHA1"     ? EVP_sha1()
                       : prf == "kCCPRFHmacAlgSHA224" ? EVP_sha224()
                       : prf == "kCCPRFHmacAlgSHA256" ? EVP_sha256()
                       : prf == "kCCPRFHmacAlgSHA384" ? EVP_sha384()
                                                      : EVP_sha512();
    // As many bytes of the key as it has UTF-16 code units.
    const int units = static_cast<int>(QString::fromStdString(secretKey).size());
    const int passwordLength = std::min<int>(units, static_cast<int>(secretKey.size()));
    unsigned char key[24];
    static const unsigned char salt[] = {'q', 'o', 'v', 't'};
    if (PKCS5_PBKDF2_HMAC(secretKey.data(), passwordLength, salt, 4, 100, md, 24, key) != 1)
        return std::nullopt;
    QByteArray iv = dataWithHexString(response["iv"].get<std::string>()).left(16);
    iv.append(QByteArray(16 - iv.size(), '\0'));
    const auto cipher =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(response["authorized"].get<std::string>()),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!cipher)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.decoded.size() + 32, '\0');
    int len = 0;
    int fin = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_192_cbc(), nullptr, key,
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                          reinterpret_cast<const unsigned char*>(cipher.decoded.constData()),
                          static_cast<int>(cipher.decoded.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) != 1)
        return std::nullopt;
    plain.resize(len + fin);
    auto parsed = json::parse(plain.toStdString());
    if (!parsed)
        return std::nullopt;
    return *parsed;
}

} // namespace ostrel::crypto
