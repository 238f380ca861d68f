/*
 * Describes the record's two fields to the type system; their names are the stored JSON keys.
 */
#include "services/privacy/user_privacy_data.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Privacy {

ENGINE_DEFINE_TYPE(UserPrivacyData, "UserPrivacyData") {
    type.Field("dataShareConsent", &UserPrivacyData::dataShareConsent);
    type.Field("countryCode", &UserPrivacyData::countryCode);
}

}  // namespace Quorvix::Privacy
