// A development consent provider (switched on with --test-consent). On its first frame it
// announces the stored record when there is one; otherwise it asks in a small dialog drawn from
// `dialogTemplate` ("Accept" and "Decline" buttons), stores the answer and then announces it, so
// that the dependants start only after the answer.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/template.h"
#include "services/privacy/privacy_manager.h"

namespace Quorvix::Privacy {

class TestConsentManager : public PrivacyManager {
    ENGINE_OBJECT(TestConsentManager, PrivacyManager)

    bool IsAsking() const { return static_cast<bool>(dialog); }
    // The dialog's answer (also reachable without the dialog, for tools).
    void Answer(bool dataShareConsent);

    engine::TemplateRef dialogTemplate;
    // The country code recorded with the answer.
    std::string countryCode;

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::GameObject> dialog;
    bool answered = false;
};

}  // namespace Quorvix::Privacy
