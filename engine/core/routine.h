// Resumable routines as C++20 coroutines.
//
//   engine::Routine Fade() {
//       co_await engine::WaitSeconds{0.5};   // game time
//       co_await engine::NextFrame{};
//       co_await OtherRoutine();             // runs the other routine to its end
//   }
//   handle = StartRoutine(Fade());           // runs at once up to the first wait
//
// A routine is owned by the component that started it and is stopped when that component is
// destroyed. Routines resume in the frame phase after the every-frame hooks; a routine that waits
// for a child routine resumes right when the child ends, in the same phase.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

struct Time;
class Component;
class RoutineRunner;

struct NextFrame {};
struct WaitSeconds {
    double seconds;
};
struct WaitUnscaledSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    enum class WaitKind { None, Frame, Scaled, Unscaled, Until, Child };

    // What `co_await OtherRoutine()` waits on: nothing when the child ended at once.
    struct ChildAwait {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        int64_t waitFrame = 0;
        std::function<bool()> condition;
        RoutineRunner* runner = nullptr;
        Ref<Component> owner;
        uint64_t id = 0;
        uint64_t waitingOn = 0;  // the child routine this one waits for

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitUnscaledSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        ChildAwait await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Runs the routines of one World.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts a routine and runs it at once up to its first wait; an empty owner never stops it.
    RoutineHandle Start(Routine routine, Component* owner);
    // Starts a routine that `parent` waits for: the parent resumes as soon as it ends, and stopping
    // the parent stops it too.
    RoutineHandle StartChild(Routine routine, Component* owner, uint64_t parent);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes every routine whose wait is over (the frame's routine phase).
    void ResumeDue();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        const Component* ownerKey;
        bool hasOwner;
        uint64_t parent = 0;
        bool stopped = false;
    };
    Entry* Find(uint64_t id);
    void MarkStopped(uint64_t id);
    bool IsDue(const Routine::promise_type& p) const;
    void Resume(Routine::Handle handle, uint64_t id);
    // Frees stopped and finished routines, except those running right now.
    void FreeStopped();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<uint64_t> running_;
    bool iterating_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace engine
