/*
 * Turns the named values of a link into the typed requests that screens are made from. Two helpers
 * decide what counts as given and what counts as a yes; each `fromLink` starts from a default
 * request and fills in what the link states. Nothing here reports an error: a missing or
 * unreadable value leaves a default. The help page reuses the sign-in reading, and both profile
 * screens share that of `ProfileFlowStart`.
 */
#include "ui/navigation/DestinationRequests.h"

namespace ostrel {
namespace {

// An empty value counts as absent, so "show=" gives no show rather than a blank one.
std::optional<QString> text(const LinkParameters& link, const QString& key) {
    auto found = link.find(key);
    if (found == link.end() || found->second.isEmpty())
        return std::nullopt;
    return found->second;
}

/// A link's yes or no: absent is the default; "", "0" and "false" (in any case) are no.
bool flag(const LinkParameters& link, const QString& key, bool absent) {
    auto found = link.find(key);
    if (found == link.end())
        return absent;
    const QString& value = found->second;
    // Whatever else is present is a yes: "1" and "true", but also "no".
    return !(value.isEmpty() || value == QLatin1String("0") ||
             value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

ShowDetailRequest ShowDetailRequest::fromLink(const LinkParameters& link) {
    ShowDetailRequest request;
    request.urlAlias = text(link, QStringLiteral("show-title")).value_or(QString());
    bool ok = false;
    // An absent season becomes an empty string, which fails to parse just as "two" does, so both
    // leave `season` unset; "12" gives 12.
    const qlonglong season = text(link, QStringLiteral("season-number")).value_or(QString()).toLongLong(&ok);
    if (ok)
        request.season = season;
    return request;
}

SignInRequest SignInRequest::fromLink(const LinkParameters& link) {
    SignInRequest request;
    // The sign-in vocabulary's raw value of a link's sign-in.
    request.deepLink = text(link, QStringLiteral("authType")) == QStringLiteral("Deep-Link");
    request.showBanner = flag(link, QStringLiteral("showBanner"), true);
    request.offerProfile = flag(link, QStringLiteral("offerProfile"), false);
    request.show = text(link, QStringLiteral("show"));
    request.season = text(link, QStringLiteral("season"));
    request.providerId = text(link, QStringLiteral("providerId"));
    return request;
}

SignInHelpRequest SignInHelpRequest::fromLink(const LinkParameters& link) {
    SignInHelpRequest request;
    // Assigns the inherited fields only, so the help page reads a link exactly as the sign-in
    // does.
    static_cast<SignInRequest&>(request) = SignInRequest::fromLink(link);
    return request;
}

ProfileFlowStart ProfileFlowStart::fromLink(const LinkParameters& link) {
    ProfileFlowStart start;
    start.show = text(link, QStringLiteral("show"));
    if (auto season = text(link, QStringLiteral("season"))) {
        bool ok = false;
        // The season must fit an int: "3" gives 3, while "3000000000" overflows, fails and leaves
        // it unset.
        const int number = season->toInt(&ok);
        if (ok)
            start.season = number;
    }
    start.authType = AuthenticationType::DeepLink;
    // An origin that is no known referrer keeps the default, `Referrer::Unknown`.
    if (auto origin = text(link, QStringLiteral("origin")))
        if (auto referrer = analytics::fromRaw<analytics::Referrer>(origin->toStdString()))
            start.origin = referrer;
    return start;
}

ProfileSignInRequest ProfileSignInRequest::fromLink(const LinkParameters& link) {
    ProfileSignInRequest request;
    request.start = ProfileFlowStart::fromLink(link);
    return request;
}

ProfileRegistrationRequest ProfileRegistrationRequest::fromLink(const LinkParameters& link) {
    ProfileRegistrationRequest request;
    request.start = ProfileFlowStart::fromLink(link);
    return request;
}

} // namespace ostrel
