/*
 * Moves the privacy record between the preferences store and the handlers that wait for it.
 * Creation reads the stored text into the record; a derived provider then sets a record, saves it
 * and announces it. The announcement raises one flag per phase, and the subscribing methods read
 * the same flags to refuse latecomers.
 */
#include "services/privacy/privacy_manager.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/prefs/json_record.h"
#include "engine/prefs/preferences.h"
#include "framework/debug/debug.h"

namespace Quorvix::Privacy {

ENGINE_DEFINE_TYPE(PrivacyManager, "PrivacyManager") {}

engine::ListenerId PrivacyManager::AddOnPrivacyStatusInitializedEvent(const engine::Object* owner,
                                                                      StatusHandler handler) {
    // The flag is up while the first phase is still being raised, so a first-phase handler added
    // from inside such a callback is refused too, whereas a second-phase one is still accepted.
    if (hasBeenInitialized) {
        Debug::LogError(
            "The OnPrivacyStatusInitialized event has already been called and won't be called again. You can "
            "initialize your stuff right away instead of subing to this event.",
            this);
        return 0;
    }
    return onPrivacyStatusInitialized.Add(owner, std::move(handler));
}

engine::ListenerId PrivacyManager::AddOnPostPrivacyStatusInitializedEvent(const engine::Object* owner,
                                                                          std::function<void()> handler) {
    if (hasBeenPostInitialized) {
        Debug::LogError(
            "The OnPostPrivacyStatusInitialized event has already been called and won't be called again. You "
            "can initialize your stuff right away instead of subing to this event.",
            this);
        return 0;
    }
    return onPostPrivacyStatusInitialized.Add(owner, std::move(handler));
}

void PrivacyManager::OnCreate() {
    PersistentManager::OnCreate();
    LoadPrivacyStatus();
}

void PrivacyManager::LoadPrivacyStatus() {
    auto* prefs = world().Get<engine::Preferences>();
    std::string text = prefs ? prefs->GetString(userPrivacyStatusSaveKey, kNoStatusText) : kNoStatusText;
    // An exact "{}" leaves the optional empty, so handlers get null rather than a default record,
    // whose dataShareConsent would be true.
    if (text == kNoStatusText) return;
    // Parsing fills a copy, so a failure halfway cannot leave the member partly overwritten.
    UserPrivacyData record = userPrivacyStatus.value_or(UserPrivacyData());
    std::string error;
    // Malformed text leaves the record as it was and the stored text untouched, so that nothing
    // the provider wrote is lost to a reading problem.
    if (!engine::FromJsonTextOverwrite(text, record, &error)) {
        Debug::LogWarning("The stored privacy status could not be read (" + error + "); it is left as it is.",
                          this);
        return;
    }
    userPrivacyStatus = std::move(record);
}

void PrivacyManager::SavePrivacyStatus() {
    auto* prefs = world().Get<engine::Preferences>();
    if (!prefs) {
        Debug::LogWarning("There is no preferences store; the privacy status is not saved.", this);
        return;
    }
    prefs->SetString(userPrivacyStatusSaveKey,
                     userPrivacyStatus ? engine::ToJsonText(*userPrivacyStatus) : std::string(kNoStatusText));
}

void PrivacyManager::OnPrivacyStatusInitialized() {
    hasBeenInitialized = true;
    // Handlers get a pointer into userPrivacyStatus, which a later SetUserPrivacyData can
    // invalidate.
    onPrivacyStatusInitialized.Raise(GetUserPrivacyData());
    hasBeenPostInitialized = true;
    onPostPrivacyStatusInitialized.Raise();
}

}  // namespace Quorvix::Privacy
