#include "app/DesktopNowPlaying.h"

#include "app/SessionBus.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ostrel {

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBus = QStringLiteral("org.freedesktop.DBus");
// The name is this process's alone: another owner is not waited for.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr qlonglong kMicrosecondsPerSecond = 1'000'000;
// The player tells its position in whole seconds, and a refresh comes a moment after it was read:
// a counted position and a told one differ by up to a second or so without the video jumping.
constexpr qlonglong kJumpTolerance = 2 * kMicrosecondsPerSecond;

/// The video's track id: an object path under the app's own, each character other than a letter
/// or digit written as "_" and its two hex digits.
QDBusObjectPath trackId(const std::string& guid) {
    if (guid.empty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    QString path = QStringLiteral("/tv/ostrel/video/");
    for (const unsigned char c : guid) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            path += QChar(c);
        else
            path += QStringLiteral("_%1").arg(uint(c), 2, 16, QChar(u'0'));
    }
    return QDBusObjectPath(path);
}

QVariantMap metadata(const NowPlayingInfo& info) {
    QVariantMap fields;
    fields.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(info.contentId)));
    if (info.duration)
        fields.insert(QStringLiteral("mpris:length"), qlonglong(*info.duration) * kMicrosecondsPerSecond);
    if (!info.title.empty())
        fields.insert(QStringLiteral("xesam:title"), QString::fromStdString(info.title));
    if (!info.show.empty()) {
        const QString show = QString::fromStdString(info.show);
        fields.insert(QStringLiteral("xesam:album"), show);
        fields.insert(QStringLiteral("xesam:artist"), QStringList{show});
    }
    if (!info.picture.empty())
        fields.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(info.picture));
    return fields;
}

bool playing(const NowPlayingInfo& info) {
    return info.rate > 0;
}

} // namespace

/// The player's root interface: who it is, and that the desktop cannot raise or quit it.
class MediaPlayerRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no CONSTANT)
    Q_PROPERTY(bool CanRaise READ no CONSTANT)
    Q_PROPERTY(bool HasTrackList READ no CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none CONSTANT)

public:
    explicit MediaPlayerRootAdaptor(DesktopNowPlaying& player)
        : QDBusAbstractAdaptor(&player)
        , m_player(player) {}
    bool no() const { return false; }
    QString identity() const { return m_player.identity().name; }
    QString desktopEntry() const { return m_player.identity().desktopEntry; }
    QStringList none() const { return {}; }

private:
    DesktopNowPlaying& m_player;
};

/// The player's state and what plays; every control is refused. The volume is the app's own, at
/// which it always plays: the viewer sets the loudness on the device.
class MediaPlayerPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    // What changes goes out as the bus's PropertiesChanged, which the player sends itself: a Qt
    // signal here would be sent over the bus as one of the interface's own.
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus) // clazy:exclude=qproperty-without-notify
    Q_PROPERTY(double Rate READ rate)                      // clazy:exclude=qproperty-without-notify
    Q_PROPERTY(double MinimumRate READ normalRate CONSTANT)
    Q_PROPERTY(double MaximumRate READ normalRate CONSTANT)
    Q_PROPERTY(QVariantMap Metadata READ metadata) // clazy:exclude=qproperty-without-notify
    Q_PROPERTY(qlonglong Position READ position)   // clazy:exclude=qproperty-without-notify
    Q_PROPERTY(double Volume READ normalVolume CONSTANT)
    Q_PROPERTY(bool CanGoNext READ no CONSTANT)
    Q_PROPERTY(bool CanGoPrevious READ no CONSTANT)
    Q_PROPERTY(bool CanPlay READ no CONSTANT)
    Q_PROPERTY(bool CanPause READ no CONSTANT)
    Q_PROPERTY(bool CanSeek READ no CONSTANT)
    Q_PROPERTY(bool CanControl READ no CONSTANT)

public:
    explicit MediaPlayerPlayerAdaptor(DesktopNowPlaying& player)
        : QDBusAbstractAdaptor(&player)
        , m_player(player) {}
    QString playbackStatus() const { return read(QStringLiteral("PlaybackStatus")).toString(); }
    double rate() const { return read(QStringLiteral("Rate")).toDouble(); }
    QVariantMap metadata() const { return read(QStringLiteral("Metadata")).toMap(); }
    qlonglong position() const { return m_player.position(); }
    // The player plays at its normal rate only.
    double normalRate() const { return 1.0; }
    double normalVolume() const { return 1.0; }
    bool no() const { return false; }

signals:
    /// The video jumped to `Position` (microseconds) other than by playing on: a seek, or a
    /// refresh far from where the position had counted to.
    void Seeked(qlonglong Position);

private:
    QVariant read(const QString& name) const { return m_player.playerProperties().value(name); }
    DesktopNowPlaying& m_player;
};

DesktopNowPlaying::DesktopNowPlaying(Identity identity, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_identity(std::move(identity))
    , m_clock(clock) {
    new MediaPlayerRootAdaptor(*this);
    m_playerAdaptor = new MediaPlayerPlayerAdaptor(*this);
}

DesktopNowPlaying::~DesktopNowPlaying() {
    withdraw();
}

QString DesktopNowPlaying::serviceName() const {
    return QStringLiteral("org.mpris.MediaPlayer2.%1.instance%2")
        .arg(m_identity.busName)
        .arg(QCoreApplication::applicationPid());
}

void DesktopNowPlaying::setNowPlaying(const NowPlayingInfo& info) {
    const QVariantMap before = playerProperties();
    const bool sameVideo = m_info && m_info->contentId == info.contentId;
    const qlonglong counted = position();
    m_info = info;
    m_setAt = m_clock.now();
    if (!m_published) {
        publish();
        return;
    }
    announce(before);
    // Another video starts where it starts: its metadata says so, not a seek.
    if (sameVideo && std::abs(position() - counted) > kJumpTolerance)
        emit m_playerAdaptor->Seeked(position());
}

void DesktopNowPlaying::clear() {
    m_info.reset();
    withdraw();
}

QVariantMap DesktopNowPlaying::playerProperties() const {
    if (!m_info)
        return {{QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")},
                {QStringLiteral("Rate"), 1.0},
                {QStringLiteral("Metadata"), QVariantMap()}};
    // A paused player keeps its rate: the status says that it is paused.
    return {{QStringLiteral("PlaybackStatus"),
             playing(*m_info) ? QStringLiteral("Playing") : QStringLiteral("Paused")},
            {QStringLiteral("Rate"), playing(*m_info) ? double(m_info->rate) : 1.0},
            {QStringLiteral("Metadata"), metadata(*m_info)}};
}

qlonglong DesktopNowPlaying::position() const {
    if (!m_info)
        return 0;
    qlonglong microseconds = qlonglong(m_info->elapsed) * kMicrosecondsPerSecond;
    if (playing(*m_info))
        microseconds += qlonglong(double(m_setAt.msecsTo(m_clock.now())) * 1000 * m_info->rate);
    if (m_info->duration)
        microseconds = std::min(microseconds, qlonglong(*m_info->duration) * kMicrosecondsPerSecond);
    return microseconds;
}

void DesktopNowPlaying::publish() {
    if (!sessionBusRuns())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportAdaptors)) {
        LOG_ERROR("The now-playing information has no place on the session bus: " +
                  bus.lastError().message().toStdString());
        return;
    }
    m_published = true;
    QDBusMessage request = QDBusMessage::createMethodCall(kBus, QStringLiteral("/org/freedesktop/DBus"), kBus,
                                                          QStringLiteral("RequestName"));
    request << serviceName() << kDoNotQueue;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        const QDBusPendingReply<uint> reply = *answered;
        if (reply.isError() || reply.value() != kPrimaryOwner)
            LOG_ERROR("The desktop's media controls cannot show the now-playing information: " +
                      (reply.isError() ? reply.error().message().toStdString() : std::string("name taken")));
    });
}

void DesktopNowPlaying::withdraw() {
    if (!std::exchange(m_published, false))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage release = QDBusMessage::createMethodCall(kBus, QStringLiteral("/org/freedesktop/DBus"), kBus,
                                                          QStringLiteral("ReleaseName"));
    release << serviceName();
    bus.send(release);
    bus.unregisterObject(kPath);
}

void DesktopNowPlaying::announce(const QVariantMap& before) const {
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

} // namespace ostrel

#include "DesktopNowPlaying.moc"
