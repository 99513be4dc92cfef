#pragma once

#include <QString>

#include <optional>

namespace ostrel {

/// What the block at the end of every support request tells the help desk.
struct DeviceFacts {
    QString appVersion;
    QString deviceModel;
    bool tablet = false;
    QString systemName;
    QString systemVersion;
    std::optional<QString> callSign;
    /// "WIFI", "WWAN" or none for no reachable connection.
    std::optional<QString> connectionType;
    /// The signed-in provider's id; none when signed out or pending.
    std::optional<QString> providerId;
    QString sessionId;
    /// Present only for a viewer who opted in to video services.
    std::optional<QString> advertisingId;
};

/// The device-information block: each piece on a line of its own, after two blank lines so that
/// it stands apart from the viewer's text it is appended to. Values go in as they are.
QString deviceInformationBlock(const DeviceFacts& facts);

} // namespace ostrel
