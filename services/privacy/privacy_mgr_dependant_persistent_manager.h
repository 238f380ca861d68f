// The base of persistent managers that may start their service only once the user's privacy
// status is known (advertising, analytics).
//
// With a privacy manager among the game instance's persistent managers, the two callbacks run
// when it announces the status. Without one, they run on this manager's first frame, one after
// the other, with no record (null): every subclass must accept a missing record.
#pragma once

#include "engine/core/ref.h"
#include "framework/core/manager.h"
#include "services/privacy/privacy_manager.h"

namespace Quorvix::Privacy {

class PrivacyMgrDependantPersistentManager : public Framework::PersistentManager {
    ENGINE_OBJECT(PrivacyMgrDependantPersistentManager, Framework::PersistentManager)

    // First phase: start the service here. The record is null when there is none.
    virtual void OnPrivacyDataAvailable(const UserPrivacyData* userPrivacyStatus) = 0;
    // Second phase: runs after every dependant has had its first phase.
    virtual void OnPostPrivacyDataAvailable() = 0;

    PrivacyManager* PrivacyMgr() const { return privacyMgr.get(); }

protected:
    // Finds the privacy manager and subscribes to both phases. Subclasses call it first.
    void OnCreate() override;
    // Without a privacy manager, starts at once. Subclasses call it first.
    void OnFirstFrame() override;

    engine::Ref<PrivacyManager> privacyMgr;
};

}  // namespace Quorvix::Privacy
