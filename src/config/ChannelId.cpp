#include "config/ChannelId.h"

#include "platform/UserDefaults.h"

namespace ostrel {

ChannelId::ChannelId(Brand brand, UserDefaults& defaults, AvailableChannelIds channels)
    : m_brand(brand)
    , m_defaults(defaults)
    , m_channels(std::move(channels)) {}

QString ChannelId::cachedChannelId() const {
    if (m_brand == Brand::Ostrel)
        return QStringLiteral("ostrel");
    const auto channels = m_channels ? m_channels() : std::vector<std::optional<QString>>{};
    if (!channels.empty() && channels.front()) {
        m_defaults.setString(kCachedChannelIdKey, channels.front()->toStdString());
        return *channels.front();
    }
    return fallbackChannelId();
}

QString ChannelId::fallbackChannelId() const {
    if (auto stored = m_defaults.string(kCachedChannelIdKey))
        return QString::fromStdString(*stored);
    return brandDefaultChannelId(m_brand);
}

} // namespace ostrel
