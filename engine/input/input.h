// The input facade: primary pointer, touch list with taps, keyboard, and named-action sources.
//
// Platform code pushes events into it between frames (a window through FeedSdlEvent, a headless
// run through an InputScript); in phase 1 of each frame (ReadInput) it turns the queued events
// into this frame's state, then lets every enabled InputActionSource raise its actions. Reads
// during the rest of the frame see that state.
//
// Each contact and key changes phase at most once per frame: a press and release that arrive
// in the same frame are reported as a press in this frame and a release in the next, so no
// reader misses either. Later events wait behind such an event, keeping their order.
//
// The UI layer claims presses that land on its interactable widgets (AddPressClaimer or
// ClaimPrimaryPress); the game-facing pointer() then reports nothing for that press until it
// ends, while rawPointer() keeps reporting it for the UI itself.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/input/input_script.h"
#include "engine/input/touch.h"

union SDL_Event;

namespace engine {

class World;
class InputActionSource;

enum class ContactAction { Down, Move, Up, Cancel };

// Where a contact comes from: the mouse's left button, or a platform finger id.
struct ContactSource {
    bool isMouse = true;
    int64_t id = 0;
    static ContactSource Mouse() { return {true, 0}; }
    static ContactSource Finger(int64_t id) { return {false, id}; }
    bool operator==(const ContactSource&) const = default;
};

class Input : public Subsystem {
public:
    Input(World& world, int screenWidth, int screenHeight);
    ~Input() override;

    // --- Feeding (platform code) ---------------------------------------------------------
    // Queues a contact event. Down and Move need a position; Up and Cancel without one keep the
    // contact's last position. A mouse Move with the button up moves the hovering pointer.
    void PushContact(ContactAction action, ContactSource source, std::optional<Vec2> position = {});
    // Queues a key change by name; names are compared case-insensitively ("Escape" is "escape").
    void PushKey(std::string_view name, bool down);
    // Queues the loss or return of a device ("pointer", "keyboard", "gamepad").
    void PushDeviceLost(std::string device);
    void PushDeviceRegained(std::string device);
    // Asks the World to stop after the frame that reads this event.
    void PushQuit();
    // Translates one SDL event (mouse, finger, key, window size, controller, quit); others are ignored.
    // Touch events SDL synthesises from the mouse, and mouse events it synthesises from touches,
    // are skipped, so one physical contact is never counted twice.
    void FeedSdlEvent(const SDL_Event& event);
    // Tells SDL to keep the mouse and the touch screen apart: the mouse produces no touch events
    // and fingers produce no mouse events. Call before SDL's video system starts.
    static void ApplySdlTouchHints();
    // Events of the script are pushed at the start of the frame whose number they name.
    void SetScript(InputScript script);
    // Recording: from now on every event fed in (by the platform, a script or a bot) is kept as
    // an input-script event of the frame that reads it, so that playing `recorded()` as a script
    // feeds a run the same events in the same frames.
    void StartRecording();
    const std::vector<InputScriptEvent>& recorded() const { return recorded_; }
    // Ends the recording with a "quit" in the frame last read, so a replay stops where this run did.
    void RecordQuit();
    // Screen size in pixels, needed to turn window coordinates into bottom-left pixels.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // --- Pointer and touches ----------------------------------------------------------------
    // The primary pointer as the game sees it: empty of presses while the UI holds the press.
    PointerState pointer() const;
    // The primary pointer including presses the UI has claimed (for the UI layer).
    const PointerState& rawPointer() const { return pointer_; }
    // True from the frame a press was claimed by the UI until the frame it ends.
    bool PointerCapturedByUI() const { return primaryClaimed_; }
    // Contacts of this frame in the order they began; ended and cancelled ones appear for one frame.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    // The touch of the primary pointer in this frame (also in the frame it ends), or null.
    const Touch* primaryTouch() const;
    // With multi-touch off (it is on by default) a contact that begins while another is down is
    // ignored for its whole length, so only one finger is ever tracked.
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool multiTouchEnabled() const { return multiTouch_ || multiTouchHolders_ > 0; }
    // Components that need every finger keep multi-touch on while they hold it, whatever
    // SetMultiTouchEnabled says; once the last holder releases it the setting applies again.
    void HoldMultiTouch() { ++multiTouchHolders_; }
    void ReleaseMultiTouch() {
        if (multiTouchHolders_ > 0) --multiTouchHolders_;
    }
    void SetTapLimits(const TapLimits& limits) { tapLimits_ = limits; }
    const TapLimits& tapLimits() const { return tapLimits_; }

    // --- UI capture -------------------------------------------------------------------------
    // A claimer is asked, when the primary press begins, whether the UI takes it (true).
    using PressClaimer = std::function<bool(Vec2 position)>;
    ListenerId AddPressClaimer(const Object* owner, PressClaimer claimer);
    void RemovePressClaimer(ListenerId id);
    // Claims the current primary press (including one that ends in this frame) for the UI.
    void ClaimPrimaryPress();

    // --- Keyboard ---------------------------------------------------------------------------
    bool GetKey(std::string_view name) const;      // held
    bool GetKeyDown(std::string_view name) const;  // pressed in this frame
    bool GetKeyUp(std::string_view name) const;    // released in this frame
    // The lower-case form keys are stored under.
    static std::string KeyName(std::string_view name);

    // --- Devices ------------------------------------------------------------------------------
    // Raised in phase 1 for each device event of this frame, before action sources run.
    Event<const std::string&> deviceLost;
    Event<const std::string&> deviceRegained;
    bool IsDeviceLost(const std::string& device) const { return lostDevices_.count(device) > 0; }

    // --- Named-action sources -----------------------------------------------------------------
    // Enabled sources register themselves and run at the end of every ReadInput, in that order.
    void RegisterActionSource(InputActionSource* source);
    void UnregisterActionSource(InputActionSource* source);

    // --- Subsystem ----------------------------------------------------------------------------
    void ReadInput() override;
    // Losing focus cancels every contact and releases every key.
    void OnApplicationPause(bool paused) override;

private:
    struct QueuedEvent {
        enum class Kind { Contact, Key, DeviceLost, DeviceRegained, Quit };
        explicit QueuedEvent(Kind k) : kind(k) {}
        Kind kind;
        ContactAction action = ContactAction::Down;
        ContactSource source;
        std::optional<Vec2> position;
        std::string name;
        bool down = false;
    };
    struct Contact {
        ContactSource source;
        Touch touch;
        Vec2 positionAtFrameStart{0, 0};
        int64_t beganFrame = 0;
        bool primary = false;
    };
    struct LastTap {
        double endTime = 0;
        Vec2 position{0, 0};
        int count = 0;
    };
    struct Claimer {
        ListenerId id;
        Ref<const Object> owner;
        bool hasOwner;
        PressClaimer claim;
    };

    void Enqueue(QueuedEvent e);
    void RecordNewEvents();
    void RecordEvent(const QueuedEvent& e, int64_t frame);
    void BeginFrame();
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const QueuedEvent& e);
    bool ApplyContact(const QueuedEvent& e);
    bool ApplyKey(const QueuedEvent& e);
    void EndContact(Contact& contact, bool cancelled, std::optional<Vec2> position);
    void FinishFrame();
    void PushScriptEvents();
    int LowestFreeFingerId() const;
    Contact* FindContact(const ContactSource& source);
    bool AnyContactDown() const;
    bool AnyClaimerTakes(Vec2 position);
    void RunActionSources();

    World& world_;
    int screenWidth_;
    int screenHeight_;
    TapLimits tapLimits_;
    bool multiTouch_ = true;
    int multiTouchHolders_ = 0;
    std::deque<QueuedEvent> queue_;
    std::vector<Contact> contacts_;
    std::vector<Touch> touches_;
    int primaryTouchIndex_ = -1;
    PointerState pointer_;
    Vec2 pointerAtFrameStart_{0, 0};
    bool primaryClaimed_ = false;
    bool primaryActive_ = false;
    std::optional<LastTap> lastTap_;
    std::vector<Claimer> claimers_;
    std::set<std::string> keysHeld_;
    std::set<std::string> keysDown_;
    std::set<std::string> keysUp_;
    std::set<std::string> lostDevices_;
    std::vector<std::pair<bool, std::string>> deviceEventsThisFrame_;  // (lost?, device)
    std::vector<Ref<InputActionSource>> sources_;
    bool recording_ = false;
    size_t unrecorded_ = 0;  // events queued since the last read, not recorded yet
    std::vector<InputScriptEvent> recorded_;
    std::map<int64_t, int> recordedFingers_;  // platform finger id -> script finger 1..9
    std::optional<InputScript> script_;
    size_t scriptCursor_ = 0;
};

}  // namespace engine
