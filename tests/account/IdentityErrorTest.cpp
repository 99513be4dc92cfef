/*
 * Checks how a failed identity exchange becomes an IdentityError and how the identity records
 * decode from JSON. Small builders make the exchange and the policy body, and the tests hand them
 * to identityErrorForFailedResponse and look at the type, reason, code and message that come out.
 * The record tests feed literal documents to the fromDocument functions, where an empty optional
 * means the document was refused. Nothing here touches the network.
 */
#include "account/IdentityError.h"
#include "account/IdentityRecords.h"
#include "net/HttpTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

// The response head is set in all cases, so the status is there to fall back on. Without a body
// the data stays unset, which is a different case from an empty body, and a transport text adds a
// failure beside the response.
HttpExchange failed(int status, std::optional<std::string> body, std::optional<std::string> transport = {}) {
    HttpExchange exchange;
    exchange.response = HttpResponseHead{status, {}};
    if (body)
        exchange.data = QByteArray::fromStdString(*body);
    if (transport)
        exchange.error = HttpFailure{HttpFailure::Kind::transport, std::move(*transport)};
    return exchange;
}

std::string policyBody(const Json& failedRequirements) {
    return Json{{"code", 403},
                {"reason", "Forbidden"},
                {"message", "Failed policy"},
                {"detail", {{"failedPolicyRequirements", failedRequirements}}}}
        .dump();
}

// Builds one failed property with a single broken policy; the array around the inner object is
// part of the shape the parser expects.
Json requirement(const std::string& property, const std::string& policy) {
    return {{"property", property}, {"policyRequirements", Json::array({{{"policyRequirement", policy}}})}};
}

TEST(IdentityErrors, PolicyFailuresNameTheirReason) {
    struct Case {
        Json requirements;
        IdentityErrorReason reason;
    };
    // Property and policy decide together. UNIQUE on either mail or userName means the address is
    // taken, while MIN_LENGTH has its own reason on password and falls back to forbidden on
    // userName. An empty list, at either level, is forbidden too.
    const Case cases[] = {
        {Json::array({requirement("mail", "UNIQUE")}), IdentityErrorReason::emailNotUnique},
        {Json::array({requirement("userName", "UNIQUE")}), IdentityErrorReason::emailNotUnique},
        {Json::array({requirement("mail", "VALID_EMAIL_ADDRESS_FORMAT")}),
         IdentityErrorReason::emailNotValid},
        {Json::array({requirement("password", "MIN_LENGTH")}), IdentityErrorReason::passwordToShort},
        {Json::array({requirement("password", "UNIQUE")}), IdentityErrorReason::passwordNotValid},
        {Json::array({requirement("userName", "MIN_LENGTH")}), IdentityErrorReason::forbidden},
        // Only the first failed requirement counts.
        {Json::array({requirement("userName", "MIN_LENGTH"), requirement("mail", "UNIQUE")}),
         IdentityErrorReason::forbidden},
        {Json::array(), IdentityErrorReason::forbidden},
        {Json::array({{{"property", "mail"}, {"policyRequirements", Json::array()}}}),
         IdentityErrorReason::forbidden},
    };
    for (const Case& c : cases) {
        const IdentityError error = identityErrorForFailedResponse(failed(403, policyBody(c.requirements)),
                                                                   IdentityErrorType::registrationError);
        EXPECT_EQ(error.reason(), c.reason) << c.requirements.dump();
        // The type is the caller's and passes through unchanged; the body settles the reason.
        EXPECT_EQ(error.error(), IdentityErrorType::registrationError);
        EXPECT_EQ(error.code(), 403);
        EXPECT_EQ(error.message(), "Failed policy");
    }
}

TEST(IdentityErrors, BodyCodeDecidesAndFallbacksUseTheStatus) {
    auto body = [](int code) { return Json{{"code", code}, {"reason", "r"}, {"message", "m"}}.dump(); };
    // Status and body disagree on purpose: HTTP 403 with a body code of 400 must give invalidToken
    // and code 400.
    const IdentityError token =
        identityErrorForFailedResponse(failed(403, body(400)), IdentityErrorType::validationError);
    EXPECT_EQ(token.reason(), IdentityErrorReason::invalidToken);
    EXPECT_EQ(token.code(), 400);
    EXPECT_EQ(identityErrorForFailedResponse(failed(404, body(404)), IdentityErrorType::other).reason(),
              IdentityErrorReason::userDoesNotExist);
    EXPECT_EQ(identityErrorForFailedResponse(failed(500, body(500)), IdentityErrorType::other).reason(),
              IdentityErrorReason::unknown);
    const IdentityError facebook =
        identityErrorForFailedResponse(failed(406, body(406)), IdentityErrorType::other);
    // Fatal on a mismatch, because the next line dereferences the Facebook reason.
    ASSERT_EQ(facebook.reason(), IdentityErrorReason::facebook);
    EXPECT_EQ(facebook.facebookReason()->kind, FacebookLoginError::Kind::emailUnavailable);

    // The second body shape, with "error" and "error_description", has no code of its own, so the
    // code is the HTTP status.
    const IdentityError pending = identityErrorForFailedResponse(
        failed(400, Json{{"error", "authorization_pending"}, {"error_description", "wait"}}.dump()),
        IdentityErrorType::tokenError);
    EXPECT_EQ(pending.reason(), IdentityErrorReason::authorizationPending);
    EXPECT_EQ(pending.code(), 400);
    EXPECT_EQ(pending.message(), "wait");

    // "code" and "message" without "reason": neither body, so the status and the transport's words.
    const IdentityError neither =
        identityErrorForFailedResponse(failed(502, Json{{"code", 1}, {"message", "m"}}.dump(), "Bad gateway"),
                                       IdentityErrorType::authenticationError);
    // The status 502 is reported, not the 1 found in the unrecognised body.
    EXPECT_EQ(neither.code(), 502);
    EXPECT_EQ(neither.reason(), IdentityErrorReason::unknown);
    EXPECT_EQ(neither.message(), "Bad gateway");
    // With neither a body nor a transport text, the message is the type's own text.
    EXPECT_EQ(
        identityErrorForFailedResponse(failed(500, std::nullopt), IdentityErrorType::authenticationError)
            .message(),
        "Sign In Failure");
}

TEST(IdentityErrors, DefaultsAndTypeTexts) {
    const IdentityError plain(IdentityErrorType::registrationError);
    EXPECT_FALSE(plain.code());
    EXPECT_EQ(plain.reason(), IdentityErrorReason::unknown);
    EXPECT_EQ(plain.message(), "Registration Failure");
    EXPECT_EQ(plain.localizedDescription(), "Registration Failure");
    // Type texts match case and all.
    EXPECT_FALSE(identityErrorTypeFromRaw("sign in failure"));
    EXPECT_EQ(identityErrorTypeFromRaw("Sign In Failure"), IdentityErrorType::authenticationError);
}

TEST(IdentityRecords, DecodeAllOrNothing) {
    auto doc = [](const char* text) { return Json::parse(text); };
    auto valid = IdentityValidateUserResponse::fromDocument(doc(R"({"valid": true})"));
    ASSERT_TRUE(valid);
    // A missing uid does not refuse the record; it just stays empty.
    EXPECT_FALSE(valid->uid);
    // The text "true" is not converted to a boolean.
    EXPECT_FALSE(IdentityValidateUserResponse::fromDocument(doc(R"({"valid": "true"})")));
    // The success flag is read from inside a "status" object, so one at the top level, or a status
    // that is plain text, gives no record.
    EXPECT_FALSE(IdentityRegisterResponse::fromDocument(doc(R"({"success": true})")));
    EXPECT_FALSE(IdentityRegisterResponse::fromDocument(doc(R"({"status": "ok"})")));
    // A flag of false still decodes: the record exists and says no, which callers must tell apart
    // from no record.
    EXPECT_FALSE(IdentityRegisterResponse::fromDocument(doc(R"({"status": {"success": false}})"))->success);
    // A result of the wrong type does not refuse this record, whose result then tests as false.
    EXPECT_FALSE(IdentitySignoutResponse::fromDocument(doc(R"({"result": 3})"))->result);
    const char* info = R"({"_id": "u1", "userName": "a", "mail": "a@b.test", "accountStatus": "active",
                           "episodeCount": 3, "episodeArray": ["g1", 2]})";
    auto user = IdentityUserInfoResponse::fromDocument(doc(info));
    ASSERT_TRUE(user);
    // One element that is no text empties the whole list: ["g1", 2] does not keep "g1", yet the
    // rest of the record stands.
    EXPECT_TRUE(user->episodeArray.empty());
    EXPECT_FALSE(IdentityUserInfoResponse::fromDocument(
        doc(R"({"_id": "u1", "userName": "a", "accountStatus": "x", "episodeCount": 1})")));
    // An empty token id counts as none.
    EXPECT_FALSE(IdentityAuthenticationResponse::fromDocument(doc(R"({"tokenId": ""})")));
    // The document holds no code here; it comes from the second argument.
    EXPECT_EQ(
        IdentitySimpleErrorResponse::fromDocument(doc(R"({"error": "e", "error_description": "d"})"), 400)
            ->code,
        400);
}

} // namespace
} // namespace ostrel
