#pragma once

#include "config/AppConfiguration.h"
#include "config/TweakValues.h"

namespace ostrel {

/// The app configuration of the phone and tablet app: the core accessors and the app's own keys
/// (settings pages, home collections, profile texts, feedback address, two switches).
class MobileAppConfiguration final : public AppConfiguration {
public:
    /// Reads with ConfigurationMetadata::app() (given, so that it can carry the services origin);
    /// `tweaks` outlives the configuration.
    static Result<std::unique_ptr<MobileAppConfiguration>>
    create(const QString& defaultConfigName, std::shared_ptr<const ConfigurationMetadata> metadata,
           Services services, const TweakValues& tweaks);

    /// The remote tweaks this configuration reads.
    const TweakValues& tweaks() const { return m_tweaks; }
    QUrl faq() const;
    std::optional<QUrl> geo() const;
    QUrl termsConditions() const;
    QUrl privacyPolicy() const;
    std::optional<QUrl> resetPassword() const;
    /// On only when the configuration (read from the dynamic set) and the remote tweak both say so.
    bool idmEnabled() const;
    QString feedbackEmailAddress() const;
    QString homeRecentEpisodesCollectionName() const;
    QString homeRecentClipsCollectionName() const;
    QString homeCarouselSlidesCollectionName() const;
    bool globalMessageBarEnabled() const;
    QString homeCollectionOfCollectionsName() const;
    QString openIDMSuccessMessageLine1() const;
    QString openIDMSuccessMessageLine2() const;
    QString openIDMSuccessMessageLine3() const;
    QString facebookDeclinedErrorDescription() const;
    QString facebookDeclinedErrorTitle() const;

private:
    MobileAppConfiguration(const QString& defaultConfigName,
                           std::shared_ptr<const ConfigurationMetadata> metadata, Services services,
                           ConfigDocument bundledConfig, const TweakValues& tweaks);
    QString textOrEmpty(AppConfigId key) const;

    const TweakValues& m_tweaks;
};

} // namespace ostrel
