/*
 * Reports the bridge page's view and the viewer's choice to analytics, and passes the choice to
 * the opener's callback through the shared answer().
 */
#include "ProfileBridgeController.h"

#include "analytics/ProfileEvents.h"

namespace ostrel {

ProfileBridgeController::ProfileBridgeController(Referral referral, std::function<void(Answer)> answered,
                                                 QObject* parent)
    : QObject(parent)
    , m_referral(std::move(referral))
    , m_answered(std::move(answered)) {}

void ProfileBridgeController::appear() {
    if (m_appeared)
        return;
    // Set even when no events are attached, so setEvents() has to come before appear() for the
    // view to be recorded.
    m_appeared = true;
    if (m_events)
        m_events->trackLoginBridgePage(QString::fromLatin1(kPageName), m_referral.show, m_referral.season,
                                       m_referral.origin);
}

void ProfileBridgeController::answer(const QString& navOption, Answer answer) {
    if (m_events)
        m_events->trackLoginBridgeNavOption(QString::fromLatin1(kPageName), m_referral.show,
                                            m_referral.season, navOption);
    // Called last: the opener dismisses the page from here, so the report is already made and no
    // member is touched afterwards.
    if (m_answered)
        m_answered(answer);
}

void ProfileBridgeController::yes() {
    answer(QStringLiteral("Yes"), Answer::signIn);
}

void ProfileBridgeController::skip() {
    answer(QStringLiteral("Skip"), Answer::skip);
}

// Reported under its own name, but the opener gets the same answer as for a skip.
void ProfileBridgeController::close() {
    answer(QStringLiteral("Close"), Answer::skip);
}

} // namespace ostrel
