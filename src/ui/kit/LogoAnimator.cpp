/*
 * Turns an animation name into a packaged QML file and times the pause after it. play() publishes
 * the source; the player's playbackEnded() call, or play() itself when no file exists, then
 * schedules finishedAnimating on the clock.
 */
#include "ui/kit/LogoAnimator.h"

#include "platform/Clock.h"

#include <QFile>

namespace ostrel {
namespace {
Clock* g_clock = nullptr;
Clock& defaultClock() {
    static SystemClock clock;
    return g_clock ? *g_clock : clock;
}
} // namespace

LogoAnimator::LogoAnimator(QObject* parent)
    : QObject(parent)
    , m_clock(&defaultClock()) {}

LogoAnimator::~LogoAnimator() = default;

void LogoAnimator::setClock(Clock* clock) {
    // Each animator takes its clock at construction, so existing ones keep theirs; null gives
    // later ones the system clock.
    g_clock = clock;
}

void LogoAnimator::setBaseAssetPath(const QString& name) {
    if (name == m_asset)
        return;
    m_asset = name;
    emit baseAssetPathChanged();
}

void LogoAnimator::play() {
    const QString path = QStringLiteral(":/animations/%1.qml").arg(m_asset);
    m_source = QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
    emit playRequested();
    if (m_source.isEmpty())
        playbackEnded();
}

void LogoAnimator::playbackEnded() {
    // Each playback is reported once, after its own pause.
    m_pauses.push_back(m_clock->after(pauseMsec(), this, [this] { emit finishedAnimating(); }));
}

} // namespace ostrel
