#pragma once

#include "nimbrel/NimbrelCompletions.h"

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Nimbrel;

/// The TV-provider side of the video-platform library, as the sign-in flow uses it. The app
/// hands in the library's own adapter; tests hand in a fake.
class ProviderLibrary {
public:
    virtual ~ProviderLibrary() = default;
    /// The silent check: never asks for a provider.
    virtual void checkAuthentication(NimbrelAuthenticationCompletion completion) = 0;
    /// The check that may end in "pick a provider" (not authenticated, no error).
    virtual void authenticationStatus(NimbrelAuthenticationCompletion completion) = 0;
    virtual void checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion) = 0;
    virtual void checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion) = 0;
    virtual void playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                           NimbrelAuthenticationCompletion completion) = 0;
    virtual std::vector<NimbrelMVPD> providers() const = 0;
    virtual void selectProvider(std::optional<std::string> providerId,
                                NimbrelLoginUrlCompletion completion) = 0;
    /// After the provider's page has handed back to the app.
    virtual void completeAuthentication() = 0;
    virtual void logout(NimbrelLogoutCompletion completion) = 0;
};

/// The library's shared facade behind the provider interface.
class NimbrelProviderLibrary final : public ProviderLibrary {
public:
    explicit NimbrelProviderLibrary(Nimbrel& nimbrel)
        : m_nimbrel(nimbrel) {}
    void checkAuthentication(NimbrelAuthenticationCompletion completion) override;
    void authenticationStatus(NimbrelAuthenticationCompletion completion) override;
    void checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion) override;
    void checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion) override;
    void playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                   NimbrelAuthenticationCompletion completion) override;
    std::vector<NimbrelMVPD> providers() const override;
    void selectProvider(std::optional<std::string> providerId, NimbrelLoginUrlCompletion completion) override;
    void completeAuthentication() override;
    void logout(NimbrelLogoutCompletion completion) override;

private:
    Nimbrel& m_nimbrel;
};

} // namespace ostrel
