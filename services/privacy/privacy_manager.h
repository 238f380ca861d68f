// The base of a consent provider: holds the user's privacy record, loads it from and saves it to
// the preferences store under "PrivacyStatus", and announces it in two phases, so that every
// dependant has started its service (first phase) before any of them runs its second phase.
//
// A handler added after its phase has been announced is refused with an error: late subscribers
// are never called, they read HasBeenInitialized / HasBeenPostInitialized first.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/event.h"
#include "framework/core/manager.h"
#include "services/privacy/user_privacy_data.h"

namespace Quorvix::Privacy {

class PrivacyManager : public Framework::PersistentManager {
    ENGINE_OBJECT(PrivacyManager, Framework::PersistentManager)

    static constexpr const char* userPrivacyStatusSaveKey = "PrivacyStatus";
    // The stored text that stands for no status.
    static constexpr const char* kNoStatusText = "{}";

    // The record handed to handlers is null when there is none.
    using StatusHandler = std::function<void(const UserPrivacyData*)>;

    // Adds a first-phase handler owned by `owner`; refused (0, with an error) once announced.
    engine::ListenerId AddOnPrivacyStatusInitializedEvent(const engine::Object* owner, StatusHandler handler);
    void RemoveOnPrivacyStatusInitializedEvent(engine::ListenerId id) {
        onPrivacyStatusInitialized.Remove(id);
    }
    // Adds a second-phase handler owned by `owner`; refused (0, with an error) once announced.
    engine::ListenerId AddOnPostPrivacyStatusInitializedEvent(const engine::Object* owner,
                                                              std::function<void()> handler);
    void RemoveOnPostPrivacyStatusInitializedEvent(engine::ListenerId id) {
        onPostPrivacyStatusInitialized.Remove(id);
    }

    bool HasBeenInitialized() const { return hasBeenInitialized; }
    bool HasBeenPostInitialized() const { return hasBeenPostInitialized; }
    // The current record, or null.
    const UserPrivacyData* GetUserPrivacyData() const {
        return userPrivacyStatus ? &*userPrivacyStatus : nullptr;
    }

protected:
    // Loads the stored record (see docs/services.md for malformed text).
    void OnCreate() override;
    // Set by the consent provider only.
    void SetUserPrivacyData(std::optional<UserPrivacyData> data) { userPrivacyStatus = std::move(data); }
    // The two-phase announcement; the consent provider calls it once, after saving.
    void OnPrivacyStatusInitialized();
    // Writes the record (or "{}" without one) to the store.
    void SavePrivacyStatus();

private:
    void LoadPrivacyStatus();

    engine::Event<const UserPrivacyData*> onPrivacyStatusInitialized;
    engine::Event<> onPostPrivacyStatusInitialized;
    bool hasBeenInitialized = false;
    bool hasBeenPostInitialized = false;
    std::optional<UserPrivacyData> userPrivacyStatus;
};

}  // namespace Quorvix::Privacy
