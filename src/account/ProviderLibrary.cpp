#include "account/ProviderLibrary.h"

#include "nimbrel/Nimbrel.h"

namespace ostrel {

void NimbrelProviderLibrary::checkAuthentication(NimbrelAuthenticationCompletion completion) {
    m_nimbrel.checkAuthentication(std::move(completion));
}
void NimbrelProviderLibrary::authenticationStatus(NimbrelAuthenticationCompletion completion) {
    m_nimbrel.authenticationStatus(std::move(completion));
}
void NimbrelProviderLibrary::checkEstimatedStation(const std::string& channelId,
                                                   NimbrelStationCompletion completion) {
    m_nimbrel.checkEstimatedStation(channelId, std::move(completion));
}
void NimbrelProviderLibrary::checkHomeStation(const std::string& channelId,
                                              NimbrelHomeStationCompletion completion) {
    m_nimbrel.checkHomeStation(channelId, std::move(completion));
}
void NimbrelProviderLibrary::playVideo(const std::string& assetId, const std::string& channelId,
                                       const Json& options, NimbrelAuthenticationCompletion completion) {
    m_nimbrel.playVideo(assetId, channelId, options, std::move(completion));
}
std::vector<NimbrelMVPD> NimbrelProviderLibrary::providers() const {
    return m_nimbrel.mvpds();
}
void NimbrelProviderLibrary::selectProvider(std::optional<std::string> providerId,
                                            NimbrelLoginUrlCompletion completion) {
    m_nimbrel.setSelectedMVPD(std::move(providerId), std::move(completion));
}
void NimbrelProviderLibrary::completeAuthentication() {
    m_nimbrel.completeAuthentication();
}
void NimbrelProviderLibrary::logout(NimbrelLogoutCompletion completion) {
    m_nimbrel.logout(std::move(completion));
}

} // namespace ostrel
