/*
 * Turns the JSON of TV providers into plain records. Each decoder does its reading in one lambda
 * run by capture, which hands back a Result. A provider decodes its nested error mappings through
 * MVPDErrorDTO::decode and keeps those that succeed, so a bad mapping costs its own wording and
 * not the provider.
 */
#include "api/ProviderDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

Result<MVPDErrorDTO> MVPDErrorDTO::decode(const std::string& key, const Json& json, bool global) {
    return capture<MVPDErrorDTO>([&] {
        MVPDErrorDTO e;
        e.key = key;
        e.title = text(json, {"title"});
        e.body = text(json, {"body"});
        // The number 1 turns the flag on; a 0 or a 2 leaves it false.
        e.useAdobeDesc = integer(json, {"useAdobeDesc"}) == 1;
        e.global = global;
        return e;
    });
}

Result<MVPDDTO> MVPDDTO::decode(const Json& json) {
    return capture<MVPDDTO>([&] {
        MVPDDTO m;
        m.mvpd = text(json, {"mvpd"});
        m.mvpdUrl = text(json, {"mvpd_url"});
        m.mvpdDisplayName = text(json, {"mvpd_display_name"});
        m.tier = integer(json, {"tier"});
        m.apppickerImage = text(json, {"apppickerImage"});
        m.apppickerImage2x = text(json, {"apppickerImage_2x"});
        m.apploggedInImage = text(json, {"apploggedInImage"});
        m.apploggedInImage2x = text(json, {"apploggedInImage_2x"});
        // Unlike the images above, this one is read through dropped, so trouble with it leaves the
        // field none and the provider still decodes.
        m.activationloggedInImage =
            dropped([&] { return std::optional(text(json, {"activationloggedInImage"})); });
        if (const Json* mappings = json::object(json, "adobePassErrorMappings")) {
            std::vector<MVPDErrorDTO> errors;
            for (const auto& [name, value] : mappings->items())
                if (auto mapping = MVPDErrorDTO::decode(name, value, false))
                    errors.push_back(std::move(mapping).value());
            // Set even when no mapping survived: an empty object gives an empty list, which stays
            // distinct from none.
            m.errors = std::move(errors);
        }
        return m;
    });
}

Result<MVPDDetailDTO> MVPDDetailDTO::decode(const Json& json) {
    return capture<MVPDDetailDTO>([&] {
        MVPDDetailDTO d;
        const Json& ids = object(json, {"field_mvpd_ids"});
        // An empty object has no first entry: as much a failure as a missing key.
        if (ids.empty())
            fail("Key field_mvpd_ids holds no entry");
        if (!ids.begin()->is_string())
            fail("Value at field_mvpd_ids is not a text");
        // Relies on both checks above having ended the decoding through fail, as the first entry
        // is read here without another look.
        d.id = ids.begin()->get<std::string>();
        d.iosAppURL = text(json, {"field_ios_app_url"}, Mode::missingTolerant);
        d.usernamePwRecoveryUrl = text(json, {"field_username_pw_recovery_url"});
        d.accountRegistrationUrl = text(json, {"field_account_registration_url"});
        return d;
    });
}

} // namespace ostrel
