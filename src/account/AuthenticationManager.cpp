/*
 * Keeps the TV-provider state and the profile user in memory and turns the answers of the provider
 * queue, the profile store and the two account services into state changes and signals. Provider
 * answers go through applyCheck into setState, while sign-in, sign-out and spent episodes go
 * through setProfile, which also writes to the store. Most work is asynchronous, so callbacks hold
 * a QPointer to the manager and test it before touching members. The provider state and the
 * profile together decide whether pass credits count and whether a watch is reported.
 */
#include "account/AuthenticationManager.h"

#include "account/Credentials.h"
#include "account/IdentityService.h"
#include "account/ProviderLibrary.h"
#include "account/ProviderRequestQueue.h"
#include "account/WexaService.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <QPointer>

namespace ostrel {

// The library, queue and profile store are held by reference and must outlive the manager. The
// identity service may be null: profile changes then stay local. The WEXA service starts as null
// and is given later through its setter.
AuthenticationManager::AuthenticationManager(ProviderLibrary& library, ProviderRequestQueue& queue,
                                             ProfileUserStore& profiles, IdentityService* identity,
                                             QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_queue(queue)
    , m_profiles(profiles)
    , m_identity(identity) {}

AuthenticationManager::~AuthenticationManager() = default;

std::optional<NimbrelMVPD> AuthenticationManager::mvpd() const {
    // The state is tested because m_mvpd can hold a record while a sign-in is pending, and that
    // record must not be handed out as a signed-in provider.
    return isAuthenticated() ? m_mvpd : std::nullopt;
}

std::vector<NimbrelMVPD> AuthenticationManager::providers() const {
    return m_library.providers();
}

void AuthenticationManager::setState(MvpdAuthenticationState state, std::optional<NimbrelMVPD> mvpd) {
    // Providers are compared by ID alone, and a record without an ID counts the same as no record.
    // Going from authenticated with ID "a" to authenticated with ID "b" therefore signals,
    // although the state value is the same.
    const bool providerChanged = (m_mvpd ? m_mvpd->ID : std::nullopt) != (mvpd ? mvpd->ID : std::nullopt);
    // Stored before the early return, so that a newer record with the same ID replaces the old one
    // without a signal.
    m_mvpd = std::move(mvpd);
    if (state == m_state && !providerChanged)
        return;
    m_state = state;
    emit statusChanged();
}

void AuthenticationManager::applyCheck(bool authenticated, std::optional<NimbrelMVPD> mvpd,
                                       const std::optional<NimbrelError>& error) {
    // The error is only logged; the authenticated flag alone decides the new state. A failed check
    // thus ends as notAuthenticated and drops the provider record.
    if (error)
        LOG_INFO("Provider check ended with " + error->summary());
    if (authenticated)
        setState(MvpdAuthenticationState::authenticated, std::move(mvpd));
    else
        setState(MvpdAuthenticationState::notAuthenticated, std::nullopt);
}

void AuthenticationManager::refreshMvpdAuthenticationStatus() {
    // The queue may answer after the manager is destroyed; the QPointer is null by then and the
    // answer is ignored.
    QPointer<AuthenticationManager> self(this);
    m_queue.queuedCheckAuthentication(
        [self](bool authenticated, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> error) {
            if (self)
                self->applyCheck(authenticated, std::move(mvpd), error);
        });
}

void AuthenticationManager::markMvpdAuthenticationPending() {
    // Passing the current record back keeps its ID unchanged, so only the move to pending signals
    // and a repeated call is silent.
    setState(MvpdAuthenticationState::pendingAuthentication, m_mvpd);
}

void AuthenticationManager::startProviderSignIn(
    std::function<void(ProviderSignInOutcome, std::optional<NimbrelError>)> done) {
    // The silent check first: it tells an expired sign-in and an outage apart from "never signed
    // in". Then the interactive one, which uses the device's account or asks for a provider.
    QPointer<AuthenticationManager> self(this);
    m_queue.queuedCheckAuthentication([self, done](bool authenticated, std::optional<NimbrelMVPD> mvpd,
                                                   std::optional<NimbrelError> silentError) {
        if (!self)
            return;
        if (authenticated) {
            self->applyCheck(true, std::move(mvpd), std::nullopt);
            return done(ProviderSignInOutcome::signedIn, std::nullopt);
        }
        // This error ends the attempt before applyCheck, so the known state and provider stay as
        // they were and the viewer is not asked for a provider.
        if (silentError && silentError->sourceErrorCode == "Generic Authentication Error")
            return done(ProviderSignInOutcome::failed, silentError);
        // Any other negative answer is applied before the second request is queued, so listeners
        // see notAuthenticated while the interactive check runs.
        self->applyCheck(false, std::nullopt, silentError);
        self->m_queue.queuedAuthenticationStatus(
            [self, done, silentError](bool signedIn, std::optional<NimbrelMVPD> record,
                                      std::optional<NimbrelError> error) {
                if (!self)
                    return;
                if (signedIn) {
                    self->applyCheck(true, std::move(record), std::nullopt);
                    return done(ProviderSignInOutcome::signedIn, std::nullopt);
                }
                if (error && error->sourceErrorCode == "Generic Authentication Error")
                    return done(ProviderSignInOutcome::failed, error);
                // The silent check's error is preferred, since it says why the earlier sign-in no
                // longer holds; the second error is passed on only when the first check gave none.
                done(ProviderSignInOutcome::needsProvider, silentError ? silentError : error);
            });
    });
}

void AuthenticationManager::selectProvider(const std::string& providerId,
                                           std::function<void(std::string loginUrl)> done) {
    LOG_INFO("Provider picked: " + providerId);
    m_library.selectProvider(providerId, std::move(done));
}

void AuthenticationManager::completeProviderSignIn(
    std::function<void(ProviderSignInOutcome, std::optional<NimbrelError>)> done) {
    // The library has to finish the sign-in before the check is queued, because the check is what
    // reads the result.
    m_library.completeAuthentication();
    QPointer<AuthenticationManager> self(this);
    m_queue.queuedCheckAuthentication(
        [self, done](bool authenticated, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> error) {
            if (!self)
                return;
            // The state is updated before the handler runs, so a caller that queries the manager
            // from `done` sees the new provider.
            self->applyCheck(authenticated, std::move(mvpd), error);
            if (authenticated)
                self->recordProviderSignInInWexa();
            done(authenticated ? ProviderSignInOutcome::signedIn : ProviderSignInOutcome::failed, error);
        });
}

void AuthenticationManager::cancelProviderSignIn() {
    m_library.selectProvider(std::nullopt, nullptr);
}

void AuthenticationManager::signOutOfProvider(std::function<void()> done) {
    QPointer<AuthenticationManager> self(this);
    // The state changes only once the library reports the logout. Unlike the sign-in handlers,
    // `done` runs even if the manager is gone by then.
    m_library.logout([self, done] {
        if (self)
            self->setState(MvpdAuthenticationState::notAuthenticated, std::nullopt);
        if (done)
            done();
    });
}

void AuthenticationManager::setProfile(std::optional<ProfileUser> user) {
    // Compared before the move, which would leave `user` unusable for the comparison.
    const bool changed = user != m_profile;
    m_profile = std::move(user);
    if (m_profile) {
        // The store is written even for an equal user, and a failure is only logged: the in-memory
        // profile stays in force either way.
        m_profiles.save(*m_profile, [](Result<void> saved) {
            if (!saved.ok())
                LOG_ERROR("Saving the profile user failed: " + saved.error().summary());
        });
    } else {
        m_profiles.remove([](Result<void> removed) {
            if (!removed.ok())
                LOG_ERROR("Removing the profile user failed: " + removed.error().summary());
        });
    }
    if (!changed)
        return;
    // A profile change emits statusChanged as well, so that signal does not by itself mean the
    // provider changed.
    emit profileChanged();
    emit statusChanged();
}

void AuthenticationManager::refreshProfile(std::function<void()> done) {
    QPointer<AuthenticationManager> self(this);
    // A counter rather than a flag, because reads can overlap: with two under way the first answer
    // lowers it from 2 to 1, and isRestoringProfile stays true until the second.
    ++m_profileReads;
    m_profiles.load([self, done](std::optional<ProfileUser> user) {
        if (self) {
            // Lowered before the signals, so a slot on profileRestored no longer counts this read.
            // The user is assigned directly, not through setProfile, as it came from the store and
            // needs no saving.
            --self->m_profileReads;
            const bool changed = user != self->m_profile;
            self->m_profile = std::move(user);
            emit self->profileRestored();
            if (changed)
                emit self->profileChanged();
        }
        if (done)
            done();
    });
}

void AuthenticationManager::loginToIDM(const ProfileUser& user) {
    setProfile(user);
}

void AuthenticationManager::logoutOfIDM(bool userInitiated) {
    // The request needs the profile's token, so it is sent before setProfile clears the user. The
    // local sign-out does not wait for the answer or depend on its success.
    if (m_profile && m_identity) {
        m_identity->logout(m_profile->token, [](IdentityResult<IdentitySignoutResponse> result) {
            if (result.ok())
                LOG_DEBUG("Logout from IDM succceeded with response: " +
                          result.value().result.value_or("nil"));
            else
                LOG_INFO("Logout from IDM failed: " + result.error().describe());
        });
    }
    LOG_INFO(std::string("Profile signed out") + (userInitiated ? " by the viewer" : ""));
    setProfile(std::nullopt);
}

void AuthenticationManager::addTrialEpisode(const std::string& guid) {
    if (!m_profile)
        return;
    // The credit is spent locally first, so the new count is stored and visible at once, even
    // without an identity service.
    setProfile(m_profile->addingEpisode(guid));
    emit trialWatchTracked();
    if (!m_identity)
        return;
    // The account keeps the spent credits, so that they stay spent on the next sign-in. The
    // episodes go to it one at a time: requests sent together can reach it in any order, and each
    // answer carries the count of the moment it was made.
    m_episodesToRecord.push_back({m_profile->token, guid});
    // The entry being sent stays at the front until its answer comes. A size of 1 therefore means
    // nothing else is under way; with a larger size the running request's answer starts the next.
    if (m_episodesToRecord.size() == 1)
        recordNextEpisode();
}

void AuthenticationManager::recordNextEpisode() {
    // Copied out of the queue, because the answer's handler pops this entry and still needs the
    // token afterwards.
    const std::string token = m_episodesToRecord.front().first;
    const std::string guid = m_episodesToRecord.front().second;
    QPointer<AuthenticationManager> self(this);
    m_identity->recordEpisode(token, guid, [self, token](IdentityResult<IdentityUserInfoResponse> result) {
        if (!self)
            return;
        self->m_episodesToRecord.pop_front();
        // Only the answer to the last episode sent is the account's count from then on; an earlier
        // one would give back, for a moment, the credits spent since.
        const bool last = self->m_episodesToRecord.empty();
        // The next request starts before the result is examined, so a failed episode does not hold
        // up the rest. It has already been popped and is not sent again.
        if (!last)
            self->recordNextEpisode();
        if (!result.ok()) {
            LOG_INFO("Recording the pass episode failed: " + result.error().describe());
            return;
        }
        // The viewer may have signed out or changed profile meanwhile; the token comparison keeps
        // one account's count from being written to another profile.
        if (!last || !self->m_profile || self->m_profile->token != token)
            return;
        ProfileUser user = *self->m_profile;
        user.episodeCount = result.value().episodeCount;
        user.episodes = result.value().episodeArray;
        self->setProfile(std::move(user));
        emit self->trialWatchTracked();
    });
}

std::int64_t AuthenticationManager::remainingTrialCredits() const {
    // A provider sign-in under way spends no credits either: the pass is for viewers without one.
    if (m_state == MvpdAuthenticationState::authenticated ||
        m_state == MvpdAuthenticationState::pendingAuthentication || !isProfileUserSignedIn())
        return 0;
    // A negative count is reported as 0: a count of -1 gives 0, a count of 3 gives 3. The
    // dereference relies on the signed-in test above.
    return std::max<std::int64_t>(0, m_profile->episodeCount);
}

namespace {

/// The manager's own wording of a failed WEXA request.
AppError wexaError(const AppError& cause, bool isCausedByTimeMismatch) {
    std::string summary = AllErrorDefinitions::wexaServiceError.summary;
    if (isCausedByTimeMismatch)
        summary += ": Difference between device and server time exceeded tolerance";
    return AllErrorDefinitions::wexaServiceError.makeError(summary, {}, cause);
}

} // namespace

void AuthenticationManager::registerForTrial(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                                             TrialRegistered onSuccess, TrialFailed onFailure) {
    // Kept before the service is checked, so trialEmail returns the address even when the
    // registration fails.
    m_trialEmail = email;
    if (!m_wexa) {
        onFailure(AllErrorDefinitions::wexaServiceError.makeError("No preview-pass service"), false);
        return;
    }
    m_wexa->registerUser(
        email, mpxGuid,
        [onSuccess, onFailure](const WexaRegistration& registration) {
            // Tested before the pass, because a newly registered address succeeds whether or not
            // the answer carries one.
            if (registration.code == WexaResponseCode::newEmailRegistered) {
                onSuccess(false, false, 0);
                return;
            }
            if (!registration.pass) {
                onFailure(AllErrorDefinitions::wexaServiceError.makeError(
                              "The service did not say which pass the address holds"),
                          false);
                return;
            }
            // The handler's arguments are alreadyActive, expired and credits: an active pass with
            // 3 credits gives (true, false, 3), a spent one (true, false, 0).
            switch (registration.pass->state) {
            case WexaPass::State::pending:
                onSuccess(false, false, 0);
                break;
            case WexaPass::State::active:
                onSuccess(true, false, registration.pass->credits);
                break;
            case WexaPass::State::spent:
                onSuccess(true, false, 0);
                break;
            case WexaPass::State::expired:
                onSuccess(false, true, 0);
                break;
            }
        },
        [onFailure](const AppError& error, bool mismatch) {
            onFailure(wexaError(error, mismatch), mismatch);
        });
}

void AuthenticationManager::checkTrialActivation(const ValidEmail& email, const QString& linkSignature,
                                                 const std::optional<QString>& assetId,
                                                 std::function<void(Result<WexaActivationVerdict>)> done) {
    if (!m_wexa) {
        done(AllErrorDefinitions::wexaServiceError.makeError("No preview-pass service"));
        return;
    }
    const QString profile = isProfileUserSignedIn() ? QString::fromStdString(m_profile->email) : QString();
    // Emitted only after the service test above, so each `true` belongs to a request that was
    // really made.
    emit trialStateUpdating(true);
    QPointer<AuthenticationManager> self(this);
    // Both outcomes call this before `done`, so the busy state ends before the verdict is handled.
    // If the manager is gone the signal is skipped, but `done` still runs.
    auto settled = [self] {
        if (self)
            emit self->trialStateUpdating(false);
    };
    m_wexa->checkActivation(
        email, linkSignature, assetId, profile,
        [done, settled](WexaActivationVerdict verdict) {
            settled();
            done(verdict);
        },
        [done, settled](const AppError& error, bool mismatch) {
            settled();
            done(wexaError(error, mismatch));
        });
}

void AuthenticationManager::trackWatchInWexa(const TrialWatch& watch) {
    // These cases are expected and return silently; missing data further down is logged as an
    // error. The test also guarantees that m_profile holds a value below.
    if (watch.isFree || m_state == MvpdAuthenticationState::authenticated ||
        m_state == MvpdAuthenticationState::pendingAuthentication || !isProfileUserSignedIn())
        return;
    const auto email = ValidEmail::make(QString::fromStdString(m_profile->email));
    if (!m_wexa || !email || watch.guid.empty()) {
        LOG_ERROR(
            "Cannot track the preview-pass watch in WEXA: the service, the e-mail or the guid is missing");
        return;
    }
    m_wexa->addWatchForUser(
        *email, QString::fromStdString(watch.guid), QString::fromStdString(watch.title),
        QString::fromStdString(watch.seriesTitle), watch.elapsed, watch.duration,
        [guid = watch.guid] { LOG_DEBUG("WEXA recorded the preview-pass watch of " + guid); },
        [](const AppError& error, bool mismatch) { Log::error(wexaError(error, mismatch)); });
}

void AuthenticationManager::recordProviderSignInInWexa() {
    // The provider state is not tested here: completeProviderSignIn calls this only after a
    // successful check. Without a service or a signed-in profile there is nothing to record
    // against.
    if (!m_wexa || !isProfileUserSignedIn())
        return;
    const auto email = ValidEmail::make(QString::fromStdString(m_profile->email));
    // An address that does not validate ends the recording without a log entry, and the provider
    // sign-in itself is unaffected.
    if (!email)
        return;
    m_wexa->updateMvpdForUser(
        *email, [] { LOG_DEBUG("WEXA recorded the provider sign-in"); },
        [](const AppError& error, bool mismatch) { Log::error(wexaError(error, mismatch)); });
}

} // namespace ostrel
