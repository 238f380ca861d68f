// The user's privacy choice as the consent provider reports it; stored as JSON under
// "PrivacyStatus" with the keys in field order: {"dataShareConsent":true,"countryCode":""}.
#pragma once

#include <string>

#include "engine/core/type_info.h"

namespace Quorvix::Privacy {

class UserPrivacyData {
    ENGINE_RECORD(UserPrivacyData)
    UserPrivacyData() = default;
    UserPrivacyData(std::string countryCode, bool dataShareConsent)
        : dataShareConsent(dataShareConsent), countryCode(std::move(countryCode)) {}

    bool DataShareConsent() const { return dataShareConsent; }
    const std::string& CountryCode() const { return countryCode; }

    bool dataShareConsent = true;
    std::string countryCode;
};

// Whether a consent dialog applies to the user; part of a consent provider's interface.
enum class ConsentDialogState : int32_t { Unknown = 0, Applies = 1, DoesNotApply = 2 };

}  // namespace Quorvix::Privacy
