/*
 * Runs coroutines by way of their promises: each co_await records there what the routine waits
 * for, Resume turns a relative wait into an absolute one once the routine has suspended, and
 * ResumeDue checks the waits once per pass. The runner owns the coroutine frames through
 * `entries_`. Stopping only marks an entry; FreeStopped destroys the frame later if a pass is
 * under way or the routine is still executing, so a routine may stop itself.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Waits measured in seconds end within this much of their target, so that 60 frames of 1/60 s
// make one second despite rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Rethrows to learn the exception's type. Swallowing it here lets the coroutine reach its final
// suspend point, so a failed routine counts as done and a waiting parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        log::Error("a routine stopped on an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Scaled;
    resumeAt = w.seconds;  // made absolute by the runner when the routine suspends
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUnscaledSeconds w) {
    wait = WaitKind::Unscaled;
    resumeAt = w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}
// Starts the child inside the parent's own co_await, so the child runs up to its first wait before
// the parent suspends. If it has already ended, or was empty, the parent carries on without
// suspending.
Routine::ChildAwait Routine::promise_type::await_transform(Routine child) {
    if (!runner) return {true};
    RoutineHandle handle = runner->StartChild(std::move(child), owner.get(), id);
    if (!runner->IsRunning(handle)) return {true};
    wait = WaitKind::Child;
    waitingOn = handle.id;
    return {false};
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

RoutineHandle RoutineRunner::Start(Routine routine, Component* owner) {
    return StartChild(std::move(routine), owner, 0);
}

RoutineHandle RoutineRunner::StartChild(Routine routine, Component* owner, uint64_t parent) {
    // Takes the frame from the Routine, whose destructor would otherwise destroy it on return.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    h.promise().runner = this;
    h.promise().owner = Ref<Component>(owner);
    h.promise().id = id;
    entries_.push_back(Entry{id, h, owner, owner != nullptr, parent});
    Resume(h, id);
    return RoutineHandle{id};
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

// Takes the handle by value because the routine may start others and make `entries_` reallocate.
// The promise lives in the coroutine frame, so `p` stays valid through that.
void RoutineRunner::Resume(Routine::Handle h, uint64_t id) {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::None;
    // A stack, since a routine can start or wake another while it runs; FreeStopped spares the ids
    // on it.
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    if (h.done()) {
        // A parent waiting for this routine goes on at once. Look it up again: the vector may have
        // grown while the routine ran.
        Entry* self = Find(id);
        Entry* parent = self && self->parent ? Find(self->parent) : nullptr;
        // A child that ends during its parent's co_await finds the parent's wait still None and
        // must not resume it, as the parent is already executing; ChildAwait lets it continue
        // instead.
        if (parent && !parent->stopped && parent->handle && !parent->handle.done() &&
            parent->handle.promise().wait == Routine::WaitKind::Child &&
            parent->handle.promise().waitingOn == id)
            Resume(parent->handle, parent->id);
        return;
    }
    // Waits count from the moment the routine suspended.
    if (p.wait == Routine::WaitKind::Scaled) p.resumeAt += time_.time;
    // For example, a wait of 0.5 suspended at time 2.0 is due at 2.5.
    if (p.wait == Routine::WaitKind::Unscaled) p.resumeAt += time_.unscaledTime;
    if (p.wait == Routine::WaitKind::Frame) p.waitFrame = time_.frameCount;
}

bool RoutineRunner::IsDue(const Routine::promise_type& p) const {
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Frame:
            // A routine that suspends in frame 10 is due from frame 11, even if this frame's pass
            // is still to come.
            return time_.frameCount > p.waitFrame;
        case Routine::WaitKind::Scaled:
            return time_.time + kTimeEpsilon >= p.resumeAt;
        case Routine::WaitKind::Unscaled:
            return time_.unscaledTime + kTimeEpsilon >= p.resumeAt;
        case Routine::WaitKind::Until:
            return !p.condition || p.condition();
        // Normally resumed by the child itself; this catches a child that was stopped from outside.
        case Routine::WaitKind::Child:
            return !IsRunning(RoutineHandle{p.waitingOn});
    }
    return true;
}

void RoutineRunner::ResumeDue() {
    // Routines started during this pass wait for the next frame.
    size_t count = entries_.size();
    // Holds back FreeStopped, so that a Stop made by a routine cannot shift the entries under this
    // index.
    iterating_ = true;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.handle.done()) continue;
        // The owner has been destroyed, so its Ref reads as empty; without `hasOwner`, a routine
        // started with no owner would look the same.
        if (e.hasOwner && !e.handle.promise().owner) {
            e.stopped = true;
            continue;
        }
        if (!IsDue(e.handle.promise())) continue;
        Resume(e.handle, e.id);  // may append to entries_: do not touch `e` afterwards
    }
    iterating_ = false;
    FreeStopped();
}

void RoutineRunner::FreeStopped() {
    if (iterating_) return;  // ResumeDue frees them when its pass is over
    std::erase_if(entries_, [this](Entry& e) {
        bool finished = e.stopped || !e.handle || e.handle.done();
        if (!finished) return false;
        // Destroying a frame that is still executing would pull it from under its own code; a
        // later call frees it.
        if (std::find(running_.begin(), running_.end(), e.id) != running_.end()) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

// Marks the routine and the children below it: if 1 waits for 2 and 2 for 3, stopping 1 marks all
// three.
void RoutineRunner::MarkStopped(uint64_t id) {
    std::vector<uint64_t> pending{id};
    while (!pending.empty()) {
        uint64_t next = pending.back();
        pending.pop_back();
        for (auto& e : entries_) {
            if (e.id == next) e.stopped = true;
            if (e.parent == next && !e.stopped) pending.push_back(e.id);
        }
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    // Id 0 must not get through: top-level routines have parent 0, so MarkStopped would stop them
    // all.
    if (!handle) return;
    MarkStopped(handle.id);
    FreeStopped();
}

void RoutineRunner::StopAllOwnedBy(const Component* owner) {
    // Compares the stored address rather than the Ref, which reads as empty once the component is
    // marked destroyed.
    for (auto& e : entries_)
        if (e.hasOwner && e.ownerKey == owner) e.stopped = true;
    FreeStopped();
}

void RoutineRunner::StopAll() {
    for (auto& e : entries_) e.stopped = true;
    FreeStopped();
}

// Ended routines can stay in `entries_` until the next FreeStopped, so being found is not enough;
// one whose owner is gone also counts as ended. Count applies the same test.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e.id == handle.id)
            return !e.stopped && e.handle && !e.handle.done() && !(e.hasOwner && !e.handle.promise().owner);
    return false;
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e.stopped && e.handle && !e.handle.done() && !(e.hasOwner && !e.handle.promise().owner)) ++n;
    return n;
}

}  // namespace engine
