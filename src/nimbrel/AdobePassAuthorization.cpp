/*
 * Sends authorization and metadata requests to the provider client and routes its callbacks to the
 * callers waiting on them. Callbacks are matched to callers by which completion slots are filled,
 * by the pass flags and by the metadata name. One answer often starts the next request: a granted
 * token can set off a ZIP read or the pass's reads, and the last part of the viewer's record
 * answers the pending sign-in check.
 */
#include "nimbrel/AdobePass.h"

#include "nimbrel/EasyParsing.h"

#include "foundation/Log.h"
#include "foundation/Text.h"

#include <QUrl>

#include <utility>

// Authorization of a resource, the ZIP checks and the chain of user metadata read after a sign-in.

namespace ostrel {

namespace {
// Percent-decodes the text of a value, so "a%20b" gives "a b". A value that yields no text gives
// an empty string.
std::string unescaped(const Json& v) {
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(easy::asText(v).value_or(""))).toStdString();
}
} // namespace

void AdobePass::getAuthorization(const std::string& resource, NimbrelAuthorizationSuccess success,
                                 NimbrelAuthorizationFailure failure) {
    m_authorizationSuccess = std::move(success);
    m_authorizationFailure = std::move(failure);
    m_method = Method::GetAuthorization;
    m_client.getAuthorization(resource);
}

// Asks for authorization of the requestor id itself. The completion stays in its slot through
// setToken, which asks for the ZIP, and is answered by setMetadataStatus, or with no ZIP by
// tokenRequestFailed.
void AdobePass::getAuthorizationForZip(NimbrelZipCompletion completion) {
    m_dummyAuthorizationCompletion = std::move(completion);
    m_client.getAuthorization(m_requestorId);
}

void AdobePass::serviceZip(NimbrelZipCompletion completion) {
    m_serviceZipCompletion = std::move(completion);
    requestUserMetadata(zipMetadataName());
}

// With no provider id set the comparison is false, so the plain name is used.
std::string AdobePass::zipMetadataName() const {
    return m_mvpdID == kSingleSignOnProviderId ? "encryptedZip" : "zip";
}

void AdobePass::requestUserMetadata(const std::string& name) {
    m_client.getMetadata(Json{{"opCode", 3}, {"user_metadata_name", name}});
}

void AdobePass::readViewerRecord() {
    // The reads do not depend on one another: one round trip instead of four before a stream.
    m_viewerRecordReadsPending = 4;
    // This read is answered under key 0 and the three named ones under key 3. The count is set
    // before the first is sent, so an answer arriving during these calls is already counted.
    m_client.getMetadata(Json{{"opCode", 0}});
    for (const char* name : {"maxRating", "hba_status", "tokenSource"})
        requestUserMetadata(name);
}

void AdobePass::viewerRecordPartRead() {
    // The count runs 4, 3, 2, 1 and the record is built at 0. An answer arriving with nothing
    // pending returns early instead of taking the count below zero.
    if (m_viewerRecordReadsPending == 0 || --m_viewerRecordReadsPending > 0)
        return;
    NimbrelMVPD record = m_logos;
    record.ID = m_mvpdID;
    record.displayName = m_displayName;
    record.authNttl = m_authNttl;
    record.userID = m_userID;
    record.maxRating = m_maxRating;
    record.hbaStatus = m_hbaStatus;
    record.isTokenFromSSO = m_tokenSource.is_string() && m_tokenSource.get<std::string>() == "Apple";
    record.wasProviderDialogDisplayed = m_mvpdProviderDialogDisplayed;
    // Both holders are filled before the check is answered, so its caller already finds the new
    // provider in them.
    m_sharedMvpd = record;
    m_currentMvpd = record;
    answerAuthentication(m_userIsAuthenticated, record, std::nullopt);
}

void AdobePass::setToken(const std::string& token, const std::string& resource) {
    // The token itself stays out of the log.
    LOG_DEBUG("setToken for " + resource);
    if (m_authorizationSuccess) {
        // Moved out and cleared before the call, so a caller that asks for another authorization
        // from inside it does not have its new completions wiped.
        auto success = std::move(m_authorizationSuccess);
        m_authorizationSuccess = nullptr;
        m_authorizationFailure = nullptr;
        success(token, resource);
    }
    if (m_dummyAuthorizationCompletion) {
        LOG_DEBUG("WWWW:::We're doing the dummy authorization...");
        requestUserMetadata(zipMetadataName());
    }
    // Starts the pass's reads, each sent by the answer to the one before: remaining_resources,
    // expiration_date and, for an authorization, used_assets.
    if (m_tempPassMode)
        requestUserMetadata("remaining_resources");
}

void AdobePass::tokenRequestFailed(const std::string& resource, const std::string& code,
                                   const std::string& description) {
    LOG_DEBUG("tokenRequestFailed " + resource + " " + code);
    // The description is searched in lower case: "Parental Controls" gives "F2", "Not subscribed"
    // gives "F1".
    auto error =
        authError(nimbrel_error_type::kUserNotAuthorized, "", "Token Request Failed", m_mvpdID,
                  m_maxRating ? easy::asText(*m_maxRating) : std::nullopt,
                  text::asciiLowercase(description).find("parental") != std::string::npos ? "F2" : "F1", code,
                  description);
    if (m_authorizationFailure)
        m_authorizationFailure(resource, error);
    if (m_dummyAuthorizationCompletion) {
        // The second ZIP attempt was refused: it has no ZIP to give.
        auto zip = std::move(m_dummyAuthorizationCompletion);
        m_dummyAuthorizationCompletion = nullptr;
        m_serviceZipCompletion = nullptr;
        zip(std::nullopt);
    }
    if (m_tempPassMode && m_trialAuthorizationCompletion) {
        // The logout comes first because failTrial ends by calling the caller's completion, which
        // may start a new pass at once.
        endTrialSignIn();
        failTrial(true, error);
    }
}

void AdobePass::setMetadataStatus(const Json& value, bool, int key, const Json& arguments) {
    LOG_DEBUG("setMetadataStatus: " + std::to_string(key));
    if (key == 0) {
        m_authNttl = unescaped(value);
        viewerRecordPartRead();
        return;
    }
    if (key != 3)
        return;
    const std::string name = arguments.is_object() ? arguments.value("user_metadata_name", "") : "";
    LOG_DEBUG("AP_METADATA: " + name);
    if (name == "maxRating") {
        m_maxRating = value;
        viewerRecordPartRead();
    } else if (name == "hba_status") {
        m_hbaStatus = easy::asText(value);
        viewerRecordPartRead();
    } else if (name == "tokenSource") {
        m_tokenSource = value;
        viewerRecordPartRead();
    } else if (name == "remaining_resources") {
        m_remainingAssets = easy::asText(value);
        requestUserMetadata("expiration_date");
    } else if (name == "expiration_date") {
        m_trialExpiration = easy::asText(value);
        // A pass sign-in is complete here. An authorization needs one more read, for its record
        // also carries the viewed assets.
        if (m_isAuthN)
            trialCompletion(false);
        else
            requestUserMetadata("used_assets");
    } else if (name == "used_assets") {
        m_viewedAssets = easy::asText(value);
        if (m_trialAuthorizationCompletion)
            trialCompletion(true);
    } else {
        LOG_DEBUG("metadataElement: " + name);
        // A name not matched above is taken as the ZIP answer. A null value is told as no ZIP, not
        // as empty text.
        std::optional<std::string> zip;
        if (!value.is_null())
            zip = unescaped(value);
        if (m_dummyAuthorizationCompletion) {
            auto completion = std::move(m_dummyAuthorizationCompletion);
            m_dummyAuthorizationCompletion = nullptr;
            m_serviceZipCompletion = nullptr;
            completion(zip);
        }
        if (auto completion = std::exchange(m_serviceZipCompletion, nullptr)) {
            LOG_DEBUG("WWWW:::Firing service zip completion block");
            completion(zip);
        }
    }
}

} // namespace ostrel
