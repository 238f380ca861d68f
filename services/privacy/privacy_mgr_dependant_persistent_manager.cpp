/*
 * Holds back a manager's service until the privacy status is announced. Creation looks up the
 * privacy manager and ties both callbacks to its events. The first frame steps in when there is no
 * such manager and runs the callbacks itself, in the same order.
 */
#include "services/privacy/privacy_mgr_dependant_persistent_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"

namespace Quorvix::Privacy {

ENGINE_DEFINE_TYPE(PrivacyMgrDependantPersistentManager, "PrivacyMgrDependantPersistentManager") {}

void PrivacyMgrDependantPersistentManager::OnCreate() {
    PersistentManager::OnCreate();
    privacyMgr.Reset(Framework::GameInstance::GetPersistentManager<PrivacyManager>(true));
    if (!privacyMgr) return;
    privacyMgr->AddOnPrivacyStatusInitializedEvent(
        this, [this](const UserPrivacyData* record) { OnPrivacyDataAvailable(record); });
    privacyMgr->AddOnPostPrivacyStatusInitializedEvent(this, [this] { OnPostPrivacyDataAvailable(); });
}

void PrivacyMgrDependantPersistentManager::OnFirstFrame() {
    PersistentManager::OnFirstFrame();
    // With a manager present its events drive the callbacks; running them here too would start the
    // service twice.
    if (privacyMgr) return;
    Debug::LogWarning("No PrivacyManager available, initialize " + gameObject().name() + " (" +
                          GetType().Name() + ") right away.",
                      this);
    OnPrivacyDataAvailable(nullptr);
    OnPostPrivacyDataAvailable();
}

}  // namespace Quorvix::Privacy
