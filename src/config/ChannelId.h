#pragma once

#include "config/Brand.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

class UserDefaults;

/// The channels the loaded video-platform configuration lists, as their ids (an entry may have
/// none). Empty before the configuration has loaded. Connected to the video platform by the app.
using AvailableChannelIds = std::function<std::vector<std::optional<QString>>()>;

/// The brand's channel on the video platform: the platform's first channel (remembered for
/// later), else the remembered one, else the brand's default. The main brand is always "ostrel".
class ChannelId {
public:
    static constexpr const char* kCachedChannelIdKey = "cachedChannelIdKey";

    ChannelId(Brand brand, UserDefaults& defaults, AvailableChannelIds channels);

    QString cachedChannelId() const;
    QString fallbackChannelId() const;

private:
    Brand m_brand;
    UserDefaults& m_defaults;
    AvailableChannelIds m_channels;
};

} // namespace ostrel
