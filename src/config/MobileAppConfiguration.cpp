#include "config/MobileAppConfiguration.h"

namespace ostrel {

Result<std::unique_ptr<MobileAppConfiguration>>
MobileAppConfiguration::create(const QString& defaultConfigName,
                               std::shared_ptr<const ConfigurationMetadata> metadata, Services services,
                               const TweakValues& tweaks) {
    auto bundled = readAndValidateBundledConfig(defaultConfigName, metadata, services.errorReporter);
    if (!bundled)
        return bundled.error();
    return std::unique_ptr<MobileAppConfiguration>(new MobileAppConfiguration(
        defaultConfigName, std::move(metadata), std::move(services), *bundled, tweaks));
}

MobileAppConfiguration::MobileAppConfiguration(const QString& defaultConfigName,
                                               std::shared_ptr<const ConfigurationMetadata> metadata,
                                               Services services, ConfigDocument bundledConfig,
                                               const TweakValues& tweaks)
    : AppConfiguration(defaultConfigName, std::move(metadata), std::move(services), std::move(bundledConfig))
    , m_tweaks(tweaks) {}

QString MobileAppConfiguration::textOrEmpty(AppConfigId key) const {
    return combinedValue<QString>(rawKey(key)).value_or(QString());
}

QUrl MobileAppConfiguration::faq() const {
    return requiredCombinedValue<QUrl>(rawKey(AppConfigId::faq));
}
std::optional<QUrl> MobileAppConfiguration::geo() const {
    return combinedValue<QUrl>(rawKey(AppConfigId::geo));
}
QUrl MobileAppConfiguration::termsConditions() const {
    return requiredCombinedValue<QUrl>(rawKey(AppConfigId::termsConditions));
}
QUrl MobileAppConfiguration::privacyPolicy() const {
    return requiredCombinedValue<QUrl>(rawKey(AppConfigId::privacyPolicy));
}
std::optional<QUrl> MobileAppConfiguration::resetPassword() const {
    return combinedValue<QUrl>(rawKey(AppConfigId::resetPassword));
}
bool MobileAppConfiguration::idmEnabled() const {
    if (!requiredDynamicValue<bool>(rawKey(AppConfigId::idmEnabled)))
        return false;
    return m_tweaks.idmEnabled();
}
QString MobileAppConfiguration::feedbackEmailAddress() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::feedbackEmailAddress));
}
QString MobileAppConfiguration::homeRecentEpisodesCollectionName() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::homeRecentEpisodesCollectionName));
}
QString MobileAppConfiguration::homeRecentClipsCollectionName() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::homeRecentClipsCollectionName));
}
QString MobileAppConfiguration::homeCarouselSlidesCollectionName() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::homeCarouselSlidesCollectionName));
}
bool MobileAppConfiguration::globalMessageBarEnabled() const {
    return requiredCombinedValue<bool>(rawKey(AppConfigId::globalMessageBarEnabled));
}
QString MobileAppConfiguration::homeCollectionOfCollectionsName() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::homeCollectionOfCollectionsName));
}
QString MobileAppConfiguration::openIDMSuccessMessageLine1() const {
    return requiredCombinedValue<QString>(rawKey(AppConfigId::openIDMSuccessMessageLine1));
}
QString MobileAppConfiguration::openIDMSuccessMessageLine2() const {
    return textOrEmpty(AppConfigId::openIDMSuccessMessageLine2);
}
QString MobileAppConfiguration::openIDMSuccessMessageLine3() const {
    return textOrEmpty(AppConfigId::openIDMSuccessMessageLine3);
}
QString MobileAppConfiguration::facebookDeclinedErrorDescription() const {
    return textOrEmpty(AppConfigId::facebookDeclinedErrorDescription);
}
QString MobileAppConfiguration::facebookDeclinedErrorTitle() const {
    return textOrEmpty(AppConfigId::facebookDeclinedErrorTitle);
}

} // namespace ostrel
