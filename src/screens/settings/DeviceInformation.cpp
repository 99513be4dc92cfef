/*
 * Writes the facts about the app, device and session as labelled lines of plain text for the end
 * of a support request.
 */
#include "DeviceInformation.h"

namespace ostrel {

QString deviceInformationBlock(const DeviceFacts& f) {
    const QString none = QStringLiteral("None");
    QString block = QStringLiteral("\n\n\nApp Version: ") + f.appVersion;
    block += QStringLiteral("\nDevice: ") + f.deviceModel;
    // For a phone with system name "iOS" and version "17.2" this reads "OS Version: iOS (phone)
    // 17.2".
    block += QStringLiteral("\nOS Version: ") + f.systemName +
             (f.tablet ? QStringLiteral(" (tablet) ") : QStringLiteral(" (phone) ")) + f.systemVersion;
    block += QStringLiteral("\nCall Sign: ") + f.callSign.value_or(none);
    block += QStringLiteral("\nConnection Type: ") + f.connectionType.value_or(none);
    block += QStringLiteral("\nMVPD: ") + f.providerId.value_or(none);
    block += QStringLiteral("\nSessionID: ") + f.sessionId;
    // Unlike the optional facts above, a missing advertising id leaves out its whole line.
    if (f.advertisingId)
        block += QStringLiteral("\nIDFA: ") + *f.advertisingId;
    return block;
}

} // namespace ostrel
