#pragma once

#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"

#include "nimbrel/NimbrelJson.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// One table per enumeration: value and case name. The names below follow from them.
#define NIMBREL_EVENT_TYPES(X)                                                                               \
    X(Unknown, 0)                                                                                            \
    X(GeneralError, 1)                                                                                       \
    X(ContentLoad, 2)                                                                                        \
    X(PlaybackStatus, 3)                                                                                     \
    X(PlaybackProgressObserver, 4)                                                                           \
    X(AdObserver, 5)                                                                                         \
    X(AuthKillObserver, 6)                                                                                   \
    X(AirplaySession, 7)                                                                                     \
    X(ContentType, 8)                                                                                        \
    X(Chromecast, 9)                                                                                         \
    X(ChromecastMediaMetadata, 10)                                                                           \
    X(ChromecastPlayerType, 11)                                                                              \
    X(SSOProviderDialogDisplayed, 12)                                                                        \
    X(EndCardObserver, 13)                                                                                   \
    X(StreamTimes, 14)
#define NIMBREL_CONTENT_LOAD_STATUSES(X)                                                                     \
    X(Unknown, 0)                                                                                            \
    X(Ready, 1)                                                                                              \
    X(PlayerReady, 2)                                                                                        \
    X(PlayerClosed, 3)                                                                                       \
    X(Failure, 4)                                                                                            \
    X(AuthZTokenVerified, 5)                                                                                 \
    X(AuthZVerifiedwithIDM, 6)                                                                               \
    X(AuthZTokenFailure, 7)                                                                                  \
    X(AuthZFailedwithIDM, 8)                                                                                 \
    X(TVEEntitlementError, 9)
#define NIMBREL_PLAYBACK_STATUSES(X) X(Unknown, 0) X(Playing, 1) X(Stopped, 2) X(Paused, 3) X(Seeking, 4)
#define NIMBREL_PLAYBACK_PROGRESS(X)                                                                         \
    X(Unknown, 0)                                                                                            \
    X(Started, 1)                                                                                            \
    X(ReachedTheEnd, 2)                                                                                      \
    X(Buffering, 3)                                                                                          \
    X(NewProgramStart, 4)                                                                                    \
    X(NewProgramComplete, 5)                                                                                 \
    X(EndCardObserver, 6)
#define NIMBREL_AD_OBSERVERS(X)                                                                              \
    X(Unknown, 0)                                                                                            \
    X(AdBreak, 1) X(AdBreakInstance, 2) X(AdPoints, 3) X(AdBreakInstanceEnded, 4) X(AdBreakEnded, 5)
#define NIMBREL_AIRPLAY_SESSIONS(X) X(Unknown, 0) X(Started, 1) X(Ended, 2)
#define NIMBREL_CHROMECAST(X)                                                                                \
    X(Unknown, 0)                                                                                            \
    X(DeviceCameOnline, 1)                                                                                   \
    X(DeviceWentOffline, 2)                                                                                  \
    X(ConnectionError, 3)                                                                                    \
    X(DidConnectToDevice, 4)                                                                                 \
    X(DidDisconnectFromDevice, 5)                                                                            \
    X(DidSuspendSession, 6)                                                                                  \
    X(DidResumeSession, 7)                                                                                   \
    X(DisconnectError, 8)                                                                                    \
    X(DeviceListUpdated, 9)                                                                                  \
    X(DidResumeWhileCasting, 10)
#define NIMBREL_AD_BREAK_TYPES(X) X(Unknown, 0) X(Preroll, 1) X(Midroll, 2) X(Postroll, 3)

#define NIMBREL_ENUM_CASE(name, value) name = value,
enum class ZREventType : unsigned { NIMBREL_EVENT_TYPES(NIMBREL_ENUM_CASE) };
enum class ZRContentLoadStatus : unsigned { NIMBREL_CONTENT_LOAD_STATUSES(NIMBREL_ENUM_CASE) };
enum class ZRPlaybackStatus : unsigned { NIMBREL_PLAYBACK_STATUSES(NIMBREL_ENUM_CASE) };
enum class ZRPlaybackProgress : unsigned { NIMBREL_PLAYBACK_PROGRESS(NIMBREL_ENUM_CASE) };
enum class ZRAdObserver : unsigned { NIMBREL_AD_OBSERVERS(NIMBREL_ENUM_CASE) };
enum class ZRAirplaySession : unsigned { NIMBREL_AIRPLAY_SESSIONS(NIMBREL_ENUM_CASE) };
enum class ZRChromecast : unsigned { NIMBREL_CHROMECAST(NIMBREL_ENUM_CASE) };
#undef NIMBREL_ENUM_CASE

/// Case names: the enumeration name followed by the case ("ZREventTypeContentLoad"); values outside a
/// table give the value-0 name ("ZREventTypeUnknown").
std::string ZREventTypeName(unsigned value);
std::string ZRContentLoadStatusName(unsigned value);
std::string ZRPlaybackStatusName(unsigned value);
std::string ZRPlaybackProgressName(unsigned value);
std::string ZRAdObserverName(unsigned value);
std::string ZRAirplaySessionName(unsigned value);
std::string ZRChromecastName(unsigned value);
std::string ZRAdBreakTypeName(unsigned value);

/// The content-load subtype of a failed entitlement or authorisation request. It lies outside
/// the status table, so its name prints as the unknown one.
inline constexpr unsigned kContentLoadHttpFailure = 11;

inline constexpr const char* kShowRatingsNotification = "ZRShowRatings";
inline constexpr const char* kHideRatingsNotification = "ZRHideRatings";
inline constexpr const char* kRequestorIdDidSetNotification = "ZRRequestorIdDidSetNotification";
inline constexpr const char* kLocationDeniedNotification = "ZRCLAuthorizationStatusDenied";

/// What travels with a notification. The named members are the user-information keys the library
/// uses ("error", "authorizationError", "tveEntitlementError", "httpError", "position",
/// "ZRAdPositionsKey", "programMetadata", "userEntitlement", "sessionEndTime"); `extra` holds the rest
/// ("eventID", "Auth Kill Switch", "id", "currentChannelId", ...).
struct NimbrelEventInfo {
    std::optional<NimbrelError> error;
    std::optional<PlatformError> domainError;
    std::optional<NimbrelError> authorizationError;
    std::optional<NimbrelError> tveEntitlementError;
    std::optional<NimbrelError> httpError;
    std::optional<double> position;
    std::optional<std::vector<double>> adPositions;
    std::optional<NimbrelProgramMetaData> programMetadata;
    std::optional<NimbrelUserEntitlement> userEntitlement;
    std::optional<double> sessionEndTime;
    Json extra = Json::object();
};

/// One notification: its name (an event type name or one of the names above), the subtype as its
/// object (none for plain notifications), and its information (none when the poster gave none).
struct NimbrelEvent {
    std::string name;
    std::optional<unsigned> subtype;
    std::optional<NimbrelEventInfo> info;
};

/// The library's notification centre. Observers are tied to a receiver's lifetime; a post reaches them
/// synchronously on the posting (GUI) thread, a queued post after the current work of the GUI loop.
class NimbrelEventBus : public QObject {
public:
    using Handler = std::function<void(const NimbrelEvent&)>;

    explicit NimbrelEventBus(QObject* parent = nullptr);

    /// Observes `name`; the handler is dropped when `receiver` dies or is unsubscribed.
    void subscribe(const std::string& name, QObject* receiver, Handler handler);
    void subscribe(ZREventType type, QObject* receiver, Handler handler);
    void unsubscribe(const std::string& name, QObject* receiver);
    void unsubscribeAll(QObject* receiver);
    int observerCount(const std::string& name) const;

    void post(NimbrelEvent event);
    void postQueued(NimbrelEvent event);

    /// ZRPostEvent: the type's name, the subtype as object.
    void postEvent(ZREventType type, unsigned subtype, std::optional<NimbrelEventInfo> info = std::nullopt);
    void postEventQueued(ZREventType type, unsigned subtype,
                         std::optional<NimbrelEventInfo> info = std::nullopt);
    /// ZRPostNotification: a plain name without object.
    void postNotification(const std::string& name, std::optional<NimbrelEventInfo> info = std::nullopt);
    /// ZRPostGeneralError: the domain error of `code` under "error", queued, without object.
    void postGeneralError(std::uint64_t code);

private:
    struct Observer {
        std::string name;
        QPointer<QObject> receiver;
        Handler handler;
        std::uint64_t id = 0;
    };
    std::vector<std::shared_ptr<Observer>> m_observers;
    std::uint64_t m_nextId = 1;
};

} // namespace ostrel
