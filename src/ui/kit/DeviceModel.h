/*
 * Keeps the known device models in a single macro list from which both the enum and the lookup
 * table are made. Each row gives a case name, a flag and its identifier strings, and the macro
 * passed as X picks the parts it needs. An identifier or a name is turned into a DeviceType, which
 * in turn gives the flag or the name. A new model therefore needs just a new row, and the enum and
 * table stay in step. The split-screen test stands apart and uses nothing but the window and
 * screen geometry passed to it.
 */
#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

// Device models by hardware identifier: case, whether the player keeps full screen from it,
// and the identifiers that map to the case.
#define OSTREL_DEVICE_TYPES(X)                                                                               \
    X(NotAvailable, false)                                                                                   \
    X(Simulator, false, "x86_64", "i386")                                                                    \
    X(IPhone2G, false, "iPhone1,1")                                                                          \
    X(IPhone3G, false, "iPhone1,2")                                                                          \
    X(IPhone3GS, false, "iPhone2,1")                                                                         \
    X(IPhone4, false, "iPhone3,1", "iPhone3,2", "iPhone3,3")                                                 \
    X(IPhone4S, false, "iPhone4,1")                                                                          \
    X(IPhone5, false, "iPhone5,1", "iPhone5,2")                                                              \
    X(IPhone5C, false, "iPhone5,3", "iPhone5,4")                                                             \
    X(IPhone5S, false, "iPhone6,1", "iPhone6,2")                                                             \
    X(IPhone6Plus, false, "iPhone7,1")                                                                       \
    X(IPhone6, false, "iPhone7,2")                                                                           \
    X(IPhone6S, false, "iPhone8,1")                                                                          \
    X(IPhone6SPlus, false, "iPhone8,2")                                                                      \
    X(IPhoneSE, false, "iPhone8,4")                                                                          \
    X(IPhone7, false, "iPhone9,1", "iPhone9,3")                                                              \
    X(IPhone7Plus, false, "iPhone9,2", "iPhone9,4")                                                          \
    X(IPodTouch1G, false, "iPod1,1")                                                                         \
    X(IPodTouch2G, false, "iPod2,1")                                                                         \
    X(IPodTouch3G, false, "iPod3,1")                                                                         \
    X(IPodTouch4G, false, "iPod4,1")                                                                         \
    X(IPodTouch5G, false, "iPod5,1")                                                                         \
    X(IPad, false, "iPad1,1", "iPad1,2")                                                                     \
    X(IPad2, false, "iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4")                                              \
    X(IPad3, false, "iPad3,1", "iPad3,2", "iPad3,3")                                                         \
    X(IPad4, false, "iPad3,4", "iPad3,5", "iPad3,6")                                                         \
    X(IPad5, true, "iPad6,11", "iPad6,12")                                                                   \
    X(IPadMini, false, "iPad2,5", "iPad2,6", "iPad2,7")                                                      \
    X(IPadMini2, true, "iPad4,4", "iPad4,5", "iPad4,6")                                                      \
    X(IPadMini3, true, "iPad4,7", "iPad4,8")                                                                 \
    X(IPadMini4, true, "iPad5,1", "iPad5,2")                                                                 \
    X(IPadAir, true, "iPad4,1", "iPad4,2", "iPad4,3")                                                        \
    X(IPadAir2, true, "iPad5,3", "iPad5,4")                                                                  \
    X(IPadPro, true, "iPad6,3", "iPad6,4", "iPad6,7", "iPad6,8", "iPad7,4")

// Values count up from 0 in row order: NotAvailable is 0, Simulator 1, IPhone2G 2. They serve as
// table indexes, so a case must come from the list and must not get a number of its own. Moving a
// row changes the numbers after it, while the names stay the same. The table has five identifier
// slots per row, and IPadPro fills them all; a row with six needs a larger array in Row before it
// compiles.
enum class DeviceType {
#define OSTREL_DEVICE_CASE(name, limits, ...) name,
    OSTREL_DEVICE_TYPES(OSTREL_DEVICE_CASE)
#undef OSTREL_DEVICE_CASE
};

/// Exact, case-sensitive match of the whole identifier; anything else is NotAvailable.
DeviceType deviceTypeFromModelIdentifier(std::string_view identifier);
/// Models on which the player offers no full screen.
bool deviceTypeLimitsAutoRotation(DeviceType type);
// The case name exactly as spelled in the list, such as "IPhone6S", made by the preprocessor from
// the row. The view refers to a string literal, so it stays valid for the whole run. The type must
// be a declared case, because its value is used directly as an index.
std::string_view deviceTypeName(DeviceType type);
// The reverse of deviceTypeName, matching the case name exactly and not the hardware identifier:
// "IPhone6S" is found, "iPhone8,1" is not. An unknown name gives no value, which keeps it apart
// from the name "NotAvailable", a real case.
std::optional<DeviceType> deviceTypeFromName(std::string_view name);

/// A window that does not fill its screen (side by side with another app).
bool isSplitScreen(bool hasWindow, double windowX, double windowY, double windowWidth, double windowHeight,
                   double screenWidth, double screenHeight);

} // namespace ostrel
