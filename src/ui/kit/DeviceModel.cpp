/*
 * Answers device questions from one constant table expanded from the header's list, scanning it
 * for identifiers and names and indexing it by enum value.
 */
#include "ui/kit/DeviceModel.h"

#include <array>

namespace ostrel {
namespace {

struct Row {
    DeviceType type;
    std::string_view name;
    bool limitsAutoRotation;
    std::array<std::string_view, 5> identifiers; // unused slots stay empty
};

// The enum expands the same list, so a row's position equals its enum value; the lookups that
// index kRows depend on this.
#define OSTREL_DEVICE_ROW(name, limits, ...) Row{DeviceType::name, #name, limits, {__VA_ARGS__}},
const Row kRows[] = {OSTREL_DEVICE_TYPES(OSTREL_DEVICE_ROW)};
#undef OSTREL_DEVICE_ROW

} // namespace

DeviceType deviceTypeFromModelIdentifier(std::string_view identifier) {
    for (const Row& row : kRows) {
        for (std::string_view id : row.identifiers) {
            // Unused slots are skipped, so an empty identifier matches no row and ends as
            // NotAvailable.
            if (!id.empty() && id == identifier)
                return row.type;
        }
    }
    return DeviceType::NotAvailable;
}

bool deviceTypeLimitsAutoRotation(DeviceType type) {
    return kRows[static_cast<int>(type)].limitsAutoRotation;
}

std::string_view deviceTypeName(DeviceType type) {
    return kRows[static_cast<int>(type)].name;
}

std::optional<DeviceType> deviceTypeFromName(std::string_view name) {
    for (const Row& row : kRows) {
        if (row.name == name)
            return row.type;
    }
    return std::nullopt;
}

bool isSplitScreen(bool hasWindow, double windowX, double windowY, double windowWidth, double windowHeight,
                   double screenWidth, double screenHeight) {
    if (!hasWindow)
        return false;
    // The comparison is exact: a window offset or smaller by even a fraction counts as split.
    return !(windowX == 0 && windowY == 0 && windowWidth == screenWidth && windowHeight == screenHeight);
}

} // namespace ostrel
