/*
 * Runs one media sandbox process for the whole test program and drives it over HTTP. The first
 * call to `shared` starts it and keeps it only if a warm-up request answers 200; later calls hand
 * out the same pointer, or null. Faults and rules are posted as JSON through the process's control
 * call, and the count of requests is read back from the rule list. Plain GETs go through
 * `getBody`, which the warm-up and the counting use too.
 */
#include "playback/MediaSandbox.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace ostrel::testing {

namespace {
std::unique_ptr<MediaSandbox>& instance() {
    static std::unique_ptr<MediaSandbox> sandbox;
    return sandbox;
}
// Set on the first attempt and not cleared by `shutdown`, so a failed start is reported once
// rather than retried by every test, and `shared` returns null after a shutdown.
bool attempted = false;
} // namespace

MediaSandbox* MediaSandbox::shared() {
    if (attempted)
        return instance().get();
    attempted = true;
    // Set before SandboxProcess is constructed, so that a process it starts can inherit them.
    qputenv("OSTREL_MEDIA_PROFILE", "test");
    qputenv("OSTREL_MEDIA_PROGRAMME_SECONDS", "8");
    auto s = std::make_unique<MediaSandbox>();
    s->m_process = std::make_unique<SandboxProcess>(4);
    // The first media request waits for the media to be made; make it here, once.
    const int status = s->m_process->ok() ? s->get("/media/clips/warm-up/master.m3u8") : -1;
    // On any other status `s` keeps ownership, so the process object is destroyed on return and
    // callers get null.
    if (status == 200)
        instance() = std::move(s);
    else
        ADD_FAILURE() << "the media sandbox did not start (warm-up answered " << status << ")";
    return instance().get();
}

void MediaSandbox::shutdown() {
    instance().reset();
}

// The token is `resource~expiry~signature`, the signature being the lower-case hex HMAC-SHA256 of
// everything before the second `~`.
std::string MediaSandbox::token(const std::string& resource, long long expiresUnix) {
    const std::string body = resource + "~" + std::to_string(expiresUnix);
    const std::string key = "sandbox-media-key";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        static const char* digits = "0123456789abcdef";
        // High half first: byte 0x3f becomes "3", then "f".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return body + "~" + hex;
}

std::string MediaSandbox::token(const std::string& resource) {
    return token(resource, QDateTime::currentSecsSinceEpoch() + 600);
}

bool MediaSandbox::addFault(const QString& match, const QString& action, int count, int seconds, int after) {
    const QJsonObject fault{
        {"match", match}, {"action", action}, {"count", count}, {"seconds", seconds}, {"after", after}};
    return m_process->control("POST", "/media/faults", QJsonDocument(fault).toJson().toStdString());
}

bool MediaSandbox::clearFaults() {
    // The second list is cleared only if the first request succeeds; false can therefore mean that
    // rules are still in place.
    return m_process->control("DELETE", "/media/faults") && m_process->control("DELETE", "/sandbox/faults");
}

namespace {
// A rule that delays by nothing passes every request on and counts down as they arrive.
constexpr int kCountFrom = 1'000'000;
} // namespace

bool MediaSandbox::countRequests(const QString& pathPattern) {
    const QJsonObject rule{{"path", pathPattern}, {"action", "delay"}, {"delayMs", 0}, {"times", kCountFrom}};
    return m_process->control("POST", "/sandbox/faults", QJsonDocument(rule).toJson().toStdString());
}

bool MediaSandbox::delayRequests(const QString& pathPattern, int ms, int times) {
    const QJsonObject rule{{"path", pathPattern}, {"action", "delay"}, {"delayMs", ms}, {"times", times}};
    return m_process->control("POST", "/sandbox/faults", QJsonDocument(rule).toJson().toStdString());
}

bool MediaSandbox::replaceAnswers(const QString& pathPattern, const QString& body) {
    const QJsonObject rule{{"path", pathPattern}, {"action", "replace"}, {"status", 200}, {"body", body}};
    return m_process->control("POST", "/sandbox/faults", QJsonDocument(rule).toJson().toStdString());
}

int MediaSandbox::requestsCounted() const {
    const auto [status, body] = getBody("/sandbox/faults");
    const QJsonArray rules = QJsonDocument::fromJson(QByteArray::fromStdString(body)).array();
    // The first delay rule listed is taken as the counter, so this reading needs no
    // `delayRequests` rule ahead of it. With `times` down to 999,997 the result is 3. An empty or
    // unparsable body gives an empty array, hence -1.
    for (const QJsonValue& rule : rules)
        if (rule[QStringLiteral("action")] == QStringLiteral("delay"))
            return kCountFrom - rule[QStringLiteral("times")].toInt();
    return -1;
}

int MediaSandbox::answered(const QString& part) const {
    int count = 0;
    for (const JournalEntry& entry : journal())
        if (entry.service == "media" && entry.path.find(part.toStdString()) != std::string::npos)
            ++count;
    return count;
}

int MediaSandbox::get(const std::string& path) const {
    return getBody(path).first;
}

std::pair<int, std::string> MediaSandbox::getBody(const std::string& path) const {
    httplib::Client client(m_process->origin());
    // Allows up to two minutes of silence, since an answer may be held back while media is made or
    // a delay runs.
    client.set_read_timeout(120, 0);
    const auto result = client.Get(path.c_str());
    return result ? std::pair{result->status, result->body} : std::pair{0, std::string()};
}

} // namespace ostrel::testing
