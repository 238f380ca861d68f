/*
 * Obtains the player's data-sharing consent, from stored data or from a dialog with two buttons.
 * Both routes end in OnPrivacyStatusInitialized, by which time the privacy data is already set.
 * The answered flag lets only one answer count.
 */
#include "services/development/test_consent_manager.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "framework/debug/debug.h"

namespace Quorvix::Privacy {

ENGINE_DEFINE_TYPE(TestConsentManager, "TestConsentManager") {
    type.Field("dialogTemplate", &TestConsentManager::dialogTemplate)
        .Field("countryCode", &TestConsentManager::countryCode);
}

void TestConsentManager::OnFirstFrame() {
    PrivacyManager::OnFirstFrame();
    if (const UserPrivacyData* stored = GetUserPrivacyData()) {
        answered = true;
        world().trace().Write("consent",
                              {{"asked", false}, {"dataShareConsent", stored->DataShareConsent()}});
        OnPrivacyStatusInitialized();
        return;
    }
    engine::GameObject* d = dialogTemplate ? world().Instantiate(*dialogTemplate, &transform()) : nullptr;
    // Without a dialog the method ends here: no answer is recorded and the status is not announced
    // as initialized.
    if (!d) {
        Debug::LogError("The consent dialog cannot be shown: its template is missing. Consent is not asked.",
                        this);
        return;
    }
    dialog.Reset(d);
    // The inner handler copies consent, because a press comes long after this hook call has
    // returned. A missing button is skipped.
    auto hook = [&](std::string_view path, bool consent) {
        engine::Transform* t = d->transform().Find(path);
        auto* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
        if (button) button->onClick.Add(this, [this, consent] { Answer(consent); });
    };
    hook("Dialog/Accept", true);
    hook("Dialog/Decline", false);
    world().trace().Write("consent_dialog", {});
}

void TestConsentManager::Answer(bool dataShareConsent) {
    // Accept and Decline both lead here, and a second press must not overwrite the first answer.
    if (answered) return;
    answered = true;
    if (dialog) world().Destroy(dialog.get());
    dialog.Reset();
    // The answer is set and saved before the announcement, so the data is in place when the status
    // becomes initialized.
    SetUserPrivacyData(UserPrivacyData(countryCode, dataShareConsent));
    SavePrivacyStatus();
    world().trace().Write("consent", {{"asked", true}, {"dataShareConsent", dataShareConsent}});
    OnPrivacyStatusInitialized();
}

}  // namespace Quorvix::Privacy
