#include "app/ContentSession.h"

#include "app/ForegroundWatcher.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QPointer>

namespace ostrel {

ContentSession::ContentSession(AppContext& context, analytics::AnalyticsTracker& tracker,
                               ForegroundWatcher& foreground)
    : m_context(context)
    , m_tracker(tracker) {
    ContentRuntime& content = context.content();
    content.userIds().registerChangeHandler(
        this, [this](const std::optional<UserIdState>& state) { loadCollections(state); });
    // A new store: the viewer's favourites and watches come from the server again.
    content.storeDidReset.addHandler(this, [](ContentSession& session, const std::monostate&) {
        session.loadCollections(session.m_context.content().userIds().currentUserIDState());
    });
    // Told at once of the identity the analytics backend kept from the last run.
    tracker.identity().addMParticleIdChangeHandler(this);
    connect(&foreground, &ForegroundWatcher::enteredForeground, this, [&content] { content.becameActive(); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [&content] {
        LOG_INFO("The app is about to quit");
        content.aboutToQuit();
    });
    content.started();
    // The launch is the first activation: a migration left unfinished last time resumes now,
    // not only once the window has been hidden and shown again.
    if (foreground.inForeground())
        content.becameActive();
}

void ContentSession::mParticleIdDidChange(const QString& id, bool isKnown) {
    // The profile the identity now names, so that its answer is matched to the login it answers.
    const std::optional<QString> customer = m_tracker.identity().mParticleCustomerId();
    m_context.content().userIds().mParticleIdDidChange(
        id.isEmpty() ? std::nullopt : std::optional<std::string>(id.toStdString()), isKnown,
        customer ? std::optional<std::string>(customer->toStdString()) : std::nullopt);
}

void ContentSession::mParticleIdWillChange(const std::optional<QString>& customerId) {
    // Only a sign-out holds the viewer's changes back. What is marked while a profile signs in stays
    // the guest's and reaches the profile by the migration when the profile has nothing of its
    // own; held for the profile instead, it would be stored before the profile's first refresh,
    // which would then keep nothing of the server's and move none of the guest's.
    if (customerId)
        m_context.content().userIds().expectKnownIdentity(customerId->toStdString());
    else
        m_context.content().userIds().expectUnknownIdentity();
}

void ContentSession::loadCollections(const std::optional<UserIdState>& state) {
    QPointer<ContentSession> self(this);
    auto report = [self](const AppError& error) {
        if (self)
            self->m_context.platform().errorReporter().report(error);
    };
    ContentRuntime& content = m_context.content();
    content.favorites().provider().getCollection(state, true, {}, report);
    content.watches().provider().getCollection(state, true, {}, report);
}

} // namespace ostrel
