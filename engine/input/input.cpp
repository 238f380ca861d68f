/*
 * Queues input from the platform or a script and turns it, once per frame, into the pointer, touch
 * and key state that readers query. The Push methods only append to queue_; ReadInput clears the
 * one-frame flags, adds due script events, records what is new, then applies events from the front
 * until one has to wait. FinishFrame publishes contacts_ as touches_, and device listeners and
 * action sources run last, so they see finished state. An event for which Apply returns false
 * stays at the front and blocks those behind it, which keeps the order of arrival.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "engine/input/input_action_source.h"

namespace engine {

namespace {
// Frame times add up in floating point, so a limit of exactly 0.5 s must admit 30 frames of 1/60.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Input::Input(World& world, int screenWidth, int screenHeight)
    : world_(world), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

Input::~Input() = default;

// --- Feeding ------------------------------------------------------------------------------

void Input::PushContact(ContactAction action, ContactSource source, std::optional<Vec2> position) {
    // A NaN or infinite coordinate counts as no position, since it would spread into distances and
    // deltas. The event is still queued, so an Up with such a position still ends its contact.
    if (position && !(std::isfinite(position->x) && std::isfinite(position->y))) position.reset();
    QueuedEvent e(QueuedEvent::Kind::Contact);
    e.action = action;
    e.source = source;
    e.position = position;
    Enqueue(std::move(e));
}

void Input::PushKey(std::string_view name, bool down) {
    if (name.empty()) return;
    QueuedEvent e(QueuedEvent::Kind::Key);
    e.name = KeyName(name);
    e.down = down;
    Enqueue(std::move(e));
}

void Input::PushDeviceLost(std::string device) {
    QueuedEvent e(QueuedEvent::Kind::DeviceLost);
    e.name = std::move(device);
    Enqueue(std::move(e));
}

void Input::PushDeviceRegained(std::string device) {
    QueuedEvent e(QueuedEvent::Kind::DeviceRegained);
    e.name = std::move(device);
    Enqueue(std::move(e));
}

void Input::PushQuit() {
    Enqueue(QueuedEvent(QueuedEvent::Kind::Quit));
}

void Input::SetScript(InputScript script) {
    script_ = std::move(script);
    scriptCursor_ = 0;
}

void Input::SetScreenSize(int width, int height) {
    if (width > 0) screenWidth_ = width;
    if (height > 0) screenHeight_ = height;
}

void Input::Enqueue(QueuedEvent e) {
    queue_.push_back(std::move(e));
    if (recording_) ++unrecorded_;
}

void Input::StartRecording() {
    recording_ = true;
    unrecorded_ = 0;
}

void Input::RecordNewEvents() {
    if (!recording_) return;
    const int64_t frame = world_.time().frameCount;
    // New events sit at the back: with 5 queued and 2 unrecorded, the loop starts at index 3.
    // Those in front were recorded earlier or came before recording began. The min keeps the
    // unsigned subtraction from wrapping.
    for (size_t i = queue_.size() - std::min(unrecorded_, queue_.size()); i < queue_.size(); ++i)
        RecordEvent(queue_[i], frame);
    unrecorded_ = 0;
}

void Input::RecordEvent(const QueuedEvent& e, int64_t frame) {
    using Type = InputScriptEvent::Type;
    InputScriptEvent out;
    out.frame = std::max<int64_t>(frame, 1);
    switch (e.kind) {
        case QueuedEvent::Kind::Contact: {
            out.type = e.action == ContactAction::Down   ? Type::Down
                       : e.action == ContactAction::Move ? Type::Move
                       : e.action == ContactAction::Up   ? Type::Up
                                                         : Type::Cancel;
            // The mouse is finger 0 of a script; platform fingers take the lowest free of 1 to 9.
            if (!e.source.isMouse) {
                auto known = recordedFingers_.find(e.source.id);
                if (known == recordedFingers_.end()) {
                    if (e.action != ContactAction::Down) return;  // a contact that began before recording
                    // With 1 and 3 in use the search stops at 2. If all are taken, finger ends at
                    // 10 and the contact is left out, along with its later events, which find no
                    // entry in recordedFingers_.
                    int finger = 1;
                    for (; finger <= 9; ++finger) {
                        bool used = false;
                        for (const auto& [id, f] : recordedFingers_) used = used || f == finger;
                        if (!used) break;
                    }
                    if (finger > 9) return;  // a script names ten contacts at most
                    known = recordedFingers_.emplace(e.source.id, finger).first;
                }
                out.finger = known->second;
                if (e.action == ContactAction::Up || e.action == ContactAction::Cancel)
                    recordedFingers_.erase(known);
            }
            out.position = e.position;
            if ((out.type == Type::Down || out.type == Type::Move) && !out.position) return;
            break;
        }
        case QueuedEvent::Kind::Key:
            out.type = e.down ? Type::KeyDown : Type::KeyUp;
            out.key = e.name;
            break;
        case QueuedEvent::Kind::DeviceLost:
        case QueuedEvent::Kind::DeviceRegained:
            out.type = e.kind == QueuedEvent::Kind::DeviceLost ? Type::DeviceLost : Type::DeviceRegained;
            out.device = e.name;
            break;
        case QueuedEvent::Kind::Quit:
            out.type = Type::Quit;
            break;
    }
    recorded_.push_back(std::move(out));
}

void Input::RecordQuit() {
    if (!recording_) return;
    // Flushed first, so that the quit follows the other events of its frame in the list.
    RecordNewEvents();
    InputScriptEvent quit;
    quit.type = InputScriptEvent::Type::Quit;
    quit.frame = std::max<int64_t>(world_.time().frameCount, 1);
    recorded_.push_back(quit);
}

void Input::PushScriptEvents() {
    if (!script_) return;
    using Type = InputScriptEvent::Type;
    const int64_t frame = world_.time().frameCount;
    const auto& events = script_->events();
    // The <= also pushes events whose frame has already passed, as when a script is set late. The
    // loop stops at the first later frame, so the events must be sorted by frame.
    for (; scriptCursor_ < events.size() && events[scriptCursor_].frame <= frame; ++scriptCursor_) {
        const InputScriptEvent& e = events[scriptCursor_];
        ContactSource source = e.finger == 0 ? ContactSource::Mouse() : ContactSource::Finger(e.finger);
        switch (e.type) {
            case Type::Down:
                PushContact(ContactAction::Down, source, e.position);
                break;
            case Type::Move:
                PushContact(ContactAction::Move, source, e.position);
                break;
            case Type::Up:
                PushContact(ContactAction::Up, source, e.position);
                break;
            case Type::Cancel:
                PushContact(ContactAction::Cancel, source, e.position);
                break;
            case Type::KeyDown:
                PushKey(e.key, true);
                break;
            case Type::KeyUp:
                PushKey(e.key, false);
                break;
            case Type::Quit:
                PushQuit();
                break;
            case Type::DeviceLost:
                PushDeviceLost(e.device);
                break;
            case Type::DeviceRegained:
                PushDeviceRegained(e.device);
                break;
        }
    }
}

// --- The frame ----------------------------------------------------------------------------

void Input::ReadInput() {
    BeginFrame();
    PushScriptEvents();
    // Recording comes after the script push and before any event is applied. The queue then still
    // holds everything new, and an event that will wait is noted under the frame that first met
    // it, so a replay makes it wait in the same way.
    RecordNewEvents();
    while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
    FinishFrame();
    auto deviceEvents = std::move(deviceEventsThisFrame_);
    deviceEventsThisFrame_.clear();
    for (const auto& [lost, device] : deviceEvents) (lost ? deviceLost : deviceRegained).Raise(device);
    RunActionSources();
}

void Input::BeginFrame() {
    // Ended contacts were kept for one frame so that touches_ could show them. Dropping them here
    // frees their finger ids and lets their source press again.
    std::erase_if(contacts_, [](const Contact& c) {
        return c.touch.phase == TouchPhase::Ended || c.touch.phase == TouchPhase::Cancelled;
    });
    for (Contact& c : contacts_) {
        c.touch.phase = TouchPhase::Stationary;
        c.touch.isTap = false;
        c.positionAtFrameStart = c.touch.position;
    }
    pointer_.wentDown = pointer_.released = pointer_.cancelled = false;
    pointerAtFrameStart_ = pointer_.position;
    // The claim outlives the press by the rest of its last frame, so pointer() hides the release
    // from the game too.
    if (!primaryActive_) primaryClaimed_ = false;
    keysDown_.clear();
    keysUp_.clear();
}

bool Input::Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedEvent::Kind::Contact:
            return ApplyContact(e);
        case QueuedEvent::Kind::Key:
            return ApplyKey(e);
        case QueuedEvent::Kind::DeviceLost: {
            // Losing a device ends what it holds; wait until nothing of it began in this frame.
            const int64_t frame = world_.time().frameCount;
            // Returning false leaves the loss at the front of the queue. A contact that began in
            // frame 10 is thus cancelled in frame 11, and readers see both phases.
            if (e.name == "pointer") {
                for (const Contact& c : contacts_)
                    if (c.beganFrame == frame) return false;
                for (Contact& c : contacts_)
                    if (c.touch.phase != TouchPhase::Ended && c.touch.phase != TouchPhase::Cancelled)
                        EndContact(c, true, std::nullopt);
            } else if (e.name == "keyboard") {
                if (!keysDown_.empty()) return false;
                for (const std::string& key : keysHeld_) keysUp_.insert(key);
                keysHeld_.clear();
            }
            // The insert succeeds only for a device not yet marked lost, so a repeated loss raises
            // no second event.
            if (lostDevices_.insert(e.name).second) deviceEventsThisFrame_.emplace_back(true, e.name);
            return true;
        }
        case QueuedEvent::Kind::DeviceRegained:
            if (lostDevices_.erase(e.name)) deviceEventsThisFrame_.emplace_back(false, e.name);
            return true;
        case QueuedEvent::Kind::Quit:
            world_.Quit();
            return true;
    }
    return true;
}

// Finds the live contact of a source. Contacts that ended stay in contacts_ until the next
// BeginFrame, so they are skipped here. The result is valid only until contacts_ changes size.
Input::Contact* Input::FindContact(const ContactSource& source) {
    for (Contact& c : contacts_)
        if (c.source == source && c.touch.phase != TouchPhase::Ended &&
            c.touch.phase != TouchPhase::Cancelled)
            return &c;
    return nullptr;
}

bool Input::AnyContactDown() const {
    for (const Contact& c : contacts_)
        if (c.touch.phase != TouchPhase::Ended && c.touch.phase != TouchPhase::Cancelled) return true;
    return false;
}

int Input::LowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Contact& c : contacts_) used = used || c.touch.fingerId == id;
        if (!used) return id;
    }
}

bool Input::ApplyContact(const QueuedEvent& e) {
    const int64_t frame = world_.time().frameCount;
    const double now = world_.time().unscaledTime;
    Contact* contact = FindContact(e.source);
    // While the pointer device is lost, presses are dropped for good, not kept for its return.
    if (lostDevices_.count("pointer") && e.action == ContactAction::Down) return true;

    switch (e.action) {
        case ContactAction::Down: {
            if (contact) {  // a repeated press of a contact that is down: only its position counts
                QueuedEvent move = e;
                move.action = ContactAction::Move;
                return ApplyContact(move);
            }
            // FindContact passed over it because it has ended, yet this frame must still show that
            // ending. The new press waits until BeginFrame has removed the old contact.
            for (const Contact& c : contacts_)
                if (c.source == e.source) return false;  // the same source ended in this frame
            if (!multiTouchEnabled() && AnyContactDown()) return true;
            Contact c;
            c.source = e.source;
            c.beganFrame = frame;
            Vec2 position = e.position.value_or(pointer_.position);
            Touch& t = c.touch;
            t.fingerId = LowestFreeFingerId();
            t.phase = TouchPhase::Began;
            t.position = t.startPosition = c.positionAtFrameStart = position;
            t.time = t.startTime = now;
            t.tapCount = 1;
            // Taps chain by time and place. If the last tap had count 1 and ended at 2.0 s, a
            // press at 2.2 s with an interval of 0.3 s gets count 2, provided it lands near
            // enough. Otherwise the count stays at 1.
            if (lastTap_ && now - lastTap_->endTime <= tapLimits_.multiTapInterval + kTimeSlack &&
                glm::distance(position, lastTap_->position) <= tapLimits_.multiTapDistance)
                t.tapCount = lastTap_->count + 1;
            // The first contact on an empty screen is the primary pointer; one that begins while
            // another is down, or in the frame the primary was lifted, is only a touch.
            if (!primaryActive_ && !pointer_.released) {
                // The released test blocks a new primary until the next frame, so no more than one
                // contact in the list is primary.
                c.primary = true;
                primaryActive_ = true;
                pointer_.wentDown = pointer_.held = true;
                // A press is not a movement: the delta of this frame counts from where it landed.
                pointer_.position = pointerAtFrameStart_ = position;
                primaryClaimed_ = AnyClaimerTakes(position);
                t.capturedByUI = primaryClaimed_;
            }
            contacts_.push_back(c);
            return true;
        }
        case ContactAction::Move: {
            if (!e.position) return true;
            if (!contact) {
                if (e.source.isMouse && !primaryActive_) pointer_.position = *e.position;
                return true;
            }
            Touch& t = contact->touch;
            if (t.position != *e.position) {
                t.position = *e.position;
                // maxTravel keeps the farthest distance from the start: a finger that moves 40
                // pixels and comes back still has 40, so it can fail the tap limit.
                t.maxTravel = std::max(t.maxTravel, glm::distance(t.position, t.startPosition));
                // A contact that began and moved in one frame still reads as Began, or readers
                // would miss the press.
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
            if (contact->primary) pointer_.position = *e.position;
            return true;
        }
        case ContactAction::Up:
        case ContactAction::Cancel:
            if (!contact) return true;
            // With a press and its release both read in frame 10, the release waits and ends the
            // contact in frame 11.
            if (contact->beganFrame == frame) return false;
            EndContact(*contact, e.action == ContactAction::Cancel, e.position);
            return true;
    }
    return true;
}

// Ends a contact but leaves it in contacts_, so that FinishFrame still copies its last phase into
// touches_.
void Input::EndContact(Contact& contact, bool cancelled, std::optional<Vec2> position) {
    const double now = world_.time().unscaledTime;
    Touch& t = contact.touch;
    if (position) {
        t.position = *position;
        t.maxTravel = std::max(t.maxTravel, glm::distance(t.position, t.startPosition));
    }
    t.phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    // maxTravel must already include the final position, or a quick flick whose only movement
    // arrives with the release would pass as a tap.
    t.isTap = !cancelled && now - t.startTime <= tapLimits_.maxDuration + kTimeSlack &&
              t.maxTravel <= tapLimits_.maxMovement;
    // Any other ending breaks the chain: tap, drag, tap gives the last tap a count of 1.
    if (t.isTap)
        lastTap_ = LastTap{now, t.position, t.tapCount};
    else
        lastTap_.reset();
    if (contact.primary) {
        pointer_.released = true;
        pointer_.held = false;
        pointer_.cancelled = cancelled;
        pointer_.position = t.position;
        primaryActive_ = false;
    }
}

// Press, release and press of one key arriving together take three frames: down in the first, up
// in the second, down again in the third.
bool Input::ApplyKey(const QueuedEvent& e) {
    if (e.down) {
        if (keysHeld_.count(e.name)) return true;  // auto-repeat
        if (keysUp_.count(e.name)) return false;
        if (lostDevices_.count("keyboard")) return true;
        keysHeld_.insert(e.name);
        keysDown_.insert(e.name);
    } else {
        if (!keysHeld_.count(e.name)) return true;
        if (keysDown_.count(e.name)) return false;
        keysHeld_.erase(e.name);
        keysUp_.insert(e.name);
    }
    return true;
}

void Input::FinishFrame() {
    const int64_t frame = world_.time().frameCount;
    const double now = world_.time().unscaledTime;
    touches_.clear();
    primaryTouchIndex_ = -1;
    for (Contact& c : contacts_) {
        if (c.primary) primaryTouchIndex_ = static_cast<int>(touches_.size());
        Touch& t = c.touch;
        t.deltaPosition = t.position - c.positionAtFrameStart;
        // t.time still holds the time of the previous frame here, so it must be read before the
        // next line overwrites it.
        t.deltaTime = c.beganFrame == frame ? 0.0f : static_cast<float>(now - t.time);
        t.time = now;
        touches_.push_back(t);
    }
    pointer_.delta = pointer_.position - pointerAtFrameStart_;
}

// --- Reading ------------------------------------------------------------------------------

PointerState Input::pointer() const {
    if (!primaryClaimed_) return pointer_;
    PointerState hidden;
    hidden.position = pointer_.position;
    return hidden;
}

const Touch* Input::primaryTouch() const {
    return primaryTouchIndex_ >= 0 ? &touches_[static_cast<size_t>(primaryTouchIndex_)] : nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

std::string Input::KeyName(std::string_view name) {
    std::string out(name);
    // The cast matters: std::tolower is undefined for negative char values other than EOF, which
    // bytes above 127 can become.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool Input::GetKey(std::string_view name) const {
    return keysHeld_.count(KeyName(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) const {
    return keysDown_.count(KeyName(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) const {
    return keysUp_.count(KeyName(name)) > 0;
}

// --- UI capture -----------------------------------------------------------------------------

ListenerId Input::AddPressClaimer(const Object* owner, PressClaimer claimer) {
    // hasOwner tells a claimer registered without an owner, which stays until removed, from one
    // whose owner is gone.
    Claimer c{detail::NextListenerId(), Ref<const Object>(owner), owner != nullptr, std::move(claimer)};
    claimers_.push_back(std::move(c));
    return claimers_.back().id;
}

void Input::RemovePressClaimer(ListenerId id) {
    std::erase_if(claimers_, [id](const Claimer& c) { return c.id == id; });
}

bool Input::AnyClaimerTakes(Vec2 position) {
    std::erase_if(claimers_, [](const Claimer& c) { return c.hasOwner && !c.owner; });
    // The loop walks a copy, so a claimer may add or remove claimers while it is asked. The first
    // that returns true ends the search.
    auto snapshot = claimers_;
    for (const Claimer& c : snapshot)
        if (c.claim && c.claim(position)) return true;
    return false;
}

void Input::ClaimPrimaryPress() {
    if (!primaryActive_ && !pointer_.released) return;
    primaryClaimed_ = true;
    for (Contact& c : contacts_)
        if (c.primary) c.touch.capturedByUI = true;
    // FinishFrame may already have copied the contacts, so the flag is written to the published
    // touches as well. Matching by index works because FinishFrame fills touches_ in the order of
    // contacts_.
    for (size_t i = 0; i < contacts_.size() && i < touches_.size(); ++i)
        touches_[i].capturedByUI = contacts_[i].touch.capturedByUI;
}

// --- Action sources and focus ----------------------------------------------------------------

void Input::RegisterActionSource(InputActionSource* source) {
    for (const auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

void Input::UnregisterActionSource(InputActionSource* source) {
    std::erase_if(sources_, [source](const Ref<InputActionSource>& s) { return !s || s.get() == source; });
}

void Input::RunActionSources() {
    std::erase_if(sources_, [](const Ref<InputActionSource>& s) { return !s; });
    // Sources may register or unregister during Evaluate, so the loop walks a copy. Each reference
    // is tested again because an earlier source may have destroyed a later one.
    auto snapshot = sources_;
    for (const auto& s : snapshot)
        if (InputActionSource* source = s.get(); source && source->IsActiveAndEnabled())
            source->Evaluate(*this);
}

// Goes through the queue, so contacts and keys change state in the next ReadInput and keep to one
// change per frame. Gaining focus does nothing here.
void Input::OnApplicationPause(bool paused) {
    if (!paused) return;
    for (const Contact& c : contacts_)
        if (c.touch.phase != TouchPhase::Ended && c.touch.phase != TouchPhase::Cancelled)
            PushContact(ContactAction::Cancel, c.source);
    for (const std::string& key : keysHeld_) PushKey(key, false);
}

}  // namespace engine
