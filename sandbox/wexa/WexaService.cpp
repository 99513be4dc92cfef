/*
 * Runs the pass service's web routes. A signed request goes through authorise(), which yields the
 * brand or has already sent the refusal; the route then reads or changes the pass state in
 * Subscribers and answers through finish(), which also journals. Subscribing mails a signed link,
 * and the activation check verifies that link before it activates the pass. The subscriber state
 * can be kept in a file, while the mailbox lives in memory only, and both are shared by the
 * handlers.
 */
#include "core/Clock.h"
#include "core/Server.h"
#include "core/Text.h"
#include "identity/Digests.h"
#include "wexa/Mailbox.h"

#include <nlohmann/json.hpp>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>

// The preview-pass service under /wexa. Each brand's key is "sandbox-<brand>-wexa-key" and its
// secret "sandbox-<brand>-wexa-secret-not-real". The signature covers key, secret and the client's
// whole seconds, which do not travel, so every second within the tolerance is tried. A new address
// is "sent" an activation mail, kept in the mailbox page, whose link carries a signature of the
// service's own; the app asks the service to check it.
namespace sandbox::wexa {
namespace {

using nlohmann::json;

// Applies in both directions, so 601 seconds are tried in all.
constexpr int64_t kToleranceSeconds = 300;
constexpr int64_t kLinkLifetimeSeconds = 7 * 24 * 3600;
// Counted from activation, not from subscribing.
constexpr int64_t kPassLifetimeSeconds = 28 * 24 * 3600;
// Counts different episodes, not views.
constexpr int kPassEpisodes = 3;
// Keys the signature in activation links. Changing it makes links already mailed come out as
// "forged".
constexpr const char* kLinkSecret = "sandbox-wexa-activation-link-secret";
constexpr const char* kSender = "passes@varnholm-mail.example";

/// The brands' link schemes, as their apps register them.
std::string linkScheme(const std::string& brand) {
    // These two brands do not follow the pattern below, which appends "tve" to the brand.
    if (brand == "corvane")
        return "corvane";
    if (brand == "mirenda")
        return "ostrelmirendatve";
    return brand + "tve";
}

/// "<issued seconds>.<HMAC-SHA256 of brand, address, episode and issue time>".
std::string linkSignature(const std::string& brand, const std::string& email, const std::string& asset,
                          int64_t issued) {
    // The line breaks keep the fields apart; without them, moving a letter from the end of one
    // field to the start of the next would give the same text. The asset may be empty, but its
    // line stays.
    const std::string text = brand + "\n" + email + "\n" + asset + "\n" + std::to_string(issued);
    // Sized for the largest digest OpenSSL offers; HMAC() sets the length actually used, 32 bytes
    // for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), kLinkSecret, static_cast<int>(std::strlen(kLinkSecret)),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    // The issue time stands in front in clear, because the check needs it to compute the signature
    // again and to judge the link's age.
    return std::to_string(issued) + "." + identity::hex(digest, length);
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return identity::hex(digest, sizeof digest);
}

bool signatureMatches(const std::string& key, const std::string& secret, const std::string& sig) {
    const int64_t now = nowSecs();
    // Tries each second from the oldest on and stops at the first match. With now at 1000 it
    // covers 700 to 1300, both ends included. A signature made this very second is found at the
    // 301st try, and a wrong one costs all 601 hashes.
    for (int64_t t = now - kToleranceSeconds; t <= now + kToleranceSeconds; ++t)
        if (sha256Hex(key + secret + std::to_string(t)) == sig)
            return true;
    return false;
}

/// Registered addresses with what was recorded for them, kept in the data folder.
class Subscribers {
public:
    explicit Subscribers(std::string file)
        : m_file(std::move(file)) {
        // Without a file name the state lives in memory only, and save() does nothing.
        if (m_file.empty())
            return;
        std::ifstream in(m_file);
        if (in)
            m_state = json::parse(in, nullptr, false);
        // A missing file leaves the object from the member's initialiser; text that does not parse
        // gives a discarded value, replaced here by an empty state.
        if (!m_state.is_object())
            m_state = json::object();
    }

    /// True when the address was new.
    bool subscribe(const std::string& brand, const std::string& email, const std::string& asset) {
        std::lock_guard lock(m_mutex);
        json& brandState = m_state[brand];
        // Must be asked before the next line, because operator[] creates the entry it does not
        // find.
        const bool fresh = !brandState.contains(email);
        json& entry = brandState[email];
        if (fresh)
            entry = {{"subscribed", nowSecs()}, {"watched", json::array()}, {"providerSignIns", 0}};
        // A later episode replaces the one noted before; a request without one leaves it alone.
        if (!asset.empty())
            entry["asset"] = asset;
        save();
        return fresh;
    }
    /// The pass of an address: "pending" until activated, then "active" with credits left,
    /// "spent" with none, or "expired" four weeks after activation.
    json pass(const std::string& brand, const std::string& email) {
        std::lock_guard lock(m_mutex);
        const json& entry = m_state[brand][email];
        // A set, so seeing an episode again costs nothing: watches of A, A and B leave 3 - 2 = 1
        // credit.
        std::set<std::string> assets;
        for (const auto& watch : entry.value("watched", json::array()))
            assets.insert(watch.value("asset", ""));
        // More than three different episodes may be recorded, so the difference is kept from going
        // below zero.
        const int credits = std::max(0, kPassEpisodes - static_cast<int>(assets.size()));
        std::string state = "pending";
        // Expiry is tested first, so a pass that is both old and used up reads "expired". The last
        // second of the four weeks still counts as within them.
        if (entry.contains("activated"))
            state = nowSecs() > entry["activated"].get<int64_t>() + kPassLifetimeSeconds ? "expired"
                    : credits == 0                                                       ? "spent"
                                                                                         : "active";
        return {{"state", state}, {"credits", credits}};
    }
    bool isSubscribed(const std::string& brand, const std::string& email) {
        std::lock_guard lock(m_mutex);
        // For an unknown brand the lookup gives a null value, in which contains() finds nothing.
        return m_state[brand].contains(email);
    }
    /// True when this call activated the pass; false when it was active already.
    bool activate(const std::string& brand, const std::string& email) {
        std::lock_guard lock(m_mutex);
        json& entry = m_state[brand][email];
        // The first activation time is kept, so following the link again cannot restart the four
        // weeks.
        if (entry.contains("activated"))
            return false;
        entry["activated"] = nowSecs();
        save();
        return true;
    }
    bool addWatch(const std::string& brand, const std::string& email, json watch) {
        std::lock_guard lock(m_mutex);
        // Tested before anything is added, so a watch never creates a subscriber.
        if (!m_state[brand].contains(email))
            return false;
        // Repeated views are all kept; pass() reduces them to different episodes.
        m_state[brand][email]["watched"].push_back(std::move(watch));
        save();
        return true;
    }
    void providerSignIn(const std::string& brand, const std::string& email) {
        std::lock_guard lock(m_mutex);
        json& entry = m_state[brand][email];
        entry["providerSignIns"] = entry.value("providerSignIns", 0) + 1;
        save();
    }

private:
    // Expects the caller to hold the mutex, and must not take it, as it is not recursive.
    void save() const {
        if (m_file.empty())
            return;
        // The state is written beside the real file and then renamed over it, so a run that ends
        // halfway leaves the previous file whole.
        std::ofstream out(m_file + ".tmp", std::ios::trunc);
        out << m_state.dump(2);
        // Closing flushes the buffer, which has to happen before the rename.
        out.close();
        std::filesystem::rename(m_file + ".tmp", m_file);
    }
    std::string m_file;
    // Brand, then address, then what was recorded for that address.
    json m_state = json::object();
    // Guards the state and the writing of its file.
    std::mutex m_mutex;
};

class WexaService : public Service {
public:
    std::string name() const override { return "wexa"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        const std::filesystem::path dir(context.options.dataDir);
        // An empty data folder means an empty file name, so the subscribers are not saved.
        auto subscribers =
            std::make_shared<Subscribers>(dir.empty() ? "" : (dir / "wexa-state.json").string());
        Journal* journal = &context.journal;
        auto finish = [journal](const httplib::Request& req, httplib::Response& res, int status,
                                const json& body) {
            res.status = status;
            // Taken from the same clock that signatures are checked against.
            res.set_header("Date", httpDate(nowSecs()));
            res.set_content(body.dump(), "application/json");
            journal->record("wexa", req, status);
        };
        // The brand of a signed request, or none after the refusal was sent.
        auto authorise = [finish](const httplib::Request& req, httplib::Response& res,
                                  bool needsAsset) -> std::optional<std::string> {
            static const std::regex keyPattern("^sandbox-([a-z]{1,20})-wexa-key$");
            std::smatch m;
            // Has to be a named string: the match results point into it and are read further down.
            const std::string key = req.get_param_value("api_key");
            // The first empty parameter in this order is the one reported, and a missing one reads
            // as empty.
            for (const char* name : {"email", "api_key", "referrer", "sig"})
                if (req.get_param_value(name).empty()) {
                    finish(req, res, 400, {{"error", std::string("Missing ") + name}});
                    return std::nullopt;
                }
            if (needsAsset && req.get_param_value("asset_id").empty()) {
                finish(req, res, 400, {{"error", "Missing asset_id"}});
                return std::nullopt;
            }
            if (req.get_param_value("email").find('@') == std::string::npos) {
                finish(req, res, 400, {{"error", "Malformed email"}});
                return std::nullopt;
            }
            if (!std::regex_match(key, m, keyPattern)) {
                finish(req, res, 403, {{"error", "Unknown api_key"}});
                return std::nullopt;
            }
            const std::string brand = m[1];
            // The brand captured from the key decides the secret, so a signature made for one
            // brand does not fit another brand's key.
            if (!signatureMatches(key, "sandbox-" + brand + "-wexa-secret-not-real",
                                  req.get_param_value("sig"))) {
                finish(req, res, 401, {{"error", "Signature expired or invalid"}});
                return std::nullopt;
            }
            return brand;
        };
        auto& http = context.http;

        auto mailbox = std::make_shared<Mailbox>();
        // The activation mail, with a link that names the address, the episode and when it was issued.
        auto sendActivation = [mailbox](const std::string& brand, const std::string& email,
                                        const std::string& asset) {
            // The asset is left out of the link when empty, yet the signature covers it as an
            // empty line. The check reads a missing asset_id as empty too, so both sides sign the
            // same text.
            const std::string link = linkScheme(brand) + "://activate?email=" + percentEncoded(email) +
                                     "&sig=" + percentEncoded(linkSignature(brand, email, asset, nowSecs())) +
                                     (asset.empty() ? "" : "&asset_id=" + percentEncoded(asset));
            mailbox->send({email, kSender, "Activate your 3-Episode Pass",
                           "Follow the link on the device you watch on to activate your pass of " +
                               std::to_string(kPassEpisodes) + " episodes. The link works for seven days.",
                           link, nowSecs()});
        };

        http.Get("/wexa/subscribe", [=](const httplib::Request& req, httplib::Response& res) {
            const auto brand = authorise(req, res, false);
            if (!brand)
                return;
            const std::string email = req.get_param_value("email");
            const bool fresh = subscribers->subscribe(*brand, email, req.get_param_value("asset_id"));
            // Read after subscribing, so the entry exists. A pass that is active, spent or expired
            // gets no new mail.
            json pass = subscribers->pass(*brand, email);
            // A pass still waiting for its activation gets its link again.
            if (pass["state"] == "pending")
                sendActivation(*brand, email, req.get_param_value("asset_id"));
            // 100 stands for a new address, 101 for one already known.
            finish(req, res, 200, {{"code", fresh ? 100 : 101}, {"pass", pass}});
        });
        http.Get("/wexa/activation/check", [=](const httplib::Request& req, httplib::Response& res) {
            const auto brand = authorise(req, res, false);
            if (!brand)
                return;
            const std::string email = req.get_param_value("email");
            const std::string asset = req.get_param_value("asset_id");
            const std::string linkSig = req.get_param_value("link_sig");
            const auto dot = linkSig.find('.');
            int64_t issued = 0;
            bool readable = dot != std::string::npos && dot > 0 && dot < 20;
            for (std::size_t i = 0; readable && i < dot; ++i)
                readable = std::isdigit(static_cast<unsigned char>(linkSig[i])) != 0;
            if (readable)
                issued = std::stoll(linkSig.substr(0, dot));
            std::string verdict;
            // The signature is computed again from the request's own address and episode, so a
            // link changed in either is "forged". This comes before the age test, because the
            // issue time can be relied on only once the signature fits.
            if (!readable || linkSignature(*brand, email, asset, issued) != linkSig ||
                !subscribers->isSubscribed(*brand, email)) {
                verdict = "forged";
            } else if (nowSecs() > issued + kLinkLifetimeSeconds) {
                // A link issued at second 1000 works up to second 605800. If the pass still waits,
                // a fresh link goes out at once.
                verdict = "expired";
                if (subscribers->pass(*brand, email)["state"] == "pending")
                    sendActivation(*brand, email, asset);
            } else if (subscribers->pass(*brand, email)["state"] != "pending") {
                // Covers spent and expired passes too, since each of them was activated once.
                verdict = "alreadyActivated";
            } else if (lower(req.get_param_value("profile_email")) != lower(email)) {
                // The app's profile must have the address the link was mailed to, whatever the
                // case of its letters. The pass stays pending, so the same link can be tried again
                // after signing in.
                verdict = "profileSignInNeeded";
            } else {
                // The four weeks start here.
                subscribers->activate(*brand, email);
                verdict = "valid";
            }
            finish(req, res, 200, {{"verdict", verdict}, {"pass", subscribers->pass(*brand, email)}});
        });
        // The mailbox is the viewer's own mail, not the service: no key, no signature.
        http.Get("/wexa/mailbox", [=](const httplib::Request& req, httplib::Response& res) {
            // Without an address the mails of all addresses are shown.
            const std::string to = req.get_param_value("to");
            if (req.get_param_value("format") == "json")
                res.set_content(mailbox->json(to).dump(), "application/json");
            else
                res.set_content(mailbox->page(to), "text/html; charset=utf-8");
            journal->record("wexa", req, 200);
        });
        http.Get("/wexa/add-recently-watched", [=](const httplib::Request& req, httplib::Response& res) {
            const auto brand = authorise(req, res, true);
            if (!brand)
                return;
            char* end = nullptr;
            const std::string elapsedText = req.get_param_value("asset_elapsed");
            const std::string durationText = req.get_param_value("asset_duration");
            // strtod() leaves end at the first character it could not use, so "12.5" is accepted
            // and "12s" is not. An empty text also leaves end at the terminator, hence the
            // separate test for it.
            const double elapsed = std::strtod(elapsedText.c_str(), &end);
            // Worked out before the second strtod() call, which moves end into the other text.
            const bool elapsedOk = !elapsedText.empty() && *end == '\0';
            const double duration = std::strtod(durationText.c_str(), &end);
            if (!elapsedOk || durationText.empty() || *end != '\0') {
                finish(req, res, 400, {{"error", "asset_elapsed and asset_duration must be numbers"}});
                return;
            }
            json watch{{"asset", req.get_param_value("asset_id")},
                       {"title", req.get_param_value("asset_title")},
                       {"series", req.get_param_value("asset_series_title")},
                       {"elapsed", elapsed},
                       {"duration", duration}};
            // False means the address never subscribed under this brand.
            if (!subscribers->addWatch(*brand, req.get_param_value("email"), std::move(watch))) {
                finish(req, res, 404, {{"error", "Not subscribed"}});
                return;
            }
            finish(req, res, 200, {{"result", "ok"}});
        });
        http.Get("/wexa/mvpdAuthN", [=](const httplib::Request& req, httplib::Response& res) {
            const auto brand = authorise(req, res, false);
            if (!brand)
                return;
            subscribers->providerSignIn(*brand, req.get_param_value("email"));
            finish(req, res, 200, {{"result", "ok"}});
        });
    }
    // NOLINTEND(readability-function-size)
};

} // namespace

SANDBOX_REGISTER_SERVICE(WexaService);

} // namespace sandbox::wexa
