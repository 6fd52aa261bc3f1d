#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace df {

// What the game's static classes share for one run: the office level, the last selected desk, the
// dispenser flag, the sound sources, the once-only flags. Each world owns one, begun empty, so a
// restart or a second world starts from the values the game starts with, and two worlds alive at
// once (in a test) never reach into each other's.
class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of the running world: the one made or stepped last. Fields are read often in a
    // frame, so this is one load.
    static Context& Current() { return running_ ? *running_ : Detached(); }
    // The world that runs says so; a context that goes stops being the running one.
    static void Run(Context* context) {
        if (running_ != context) running_ = context;
    }
    static void Leave(const Context* context) {
        if (running_ == context) running_ = nullptr;
    }
    // A place for one field; each PerWorld takes one as the program starts.
    static size_t NewKey();

    // The field's value in this context, made from its initial value the first time it is asked for.
    template <class T>
    T& Get(size_t key, const T& initial) {
        if (key >= slots_.size()) slots_.resize(key + 1);
        if (!slots_[key]) slots_[key] = std::make_unique<Slot<T>>(initial);
        return static_cast<Slot<T>&>(*slots_[key]).value;
    }

private:
    static Context& Detached();
    static inline Context* running_ = nullptr;
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot : SlotBase {
        explicit Slot(const T& v) : value(v) {}
        T value;
    };
    std::vector<std::unique_ptr<SlotBase>> slots_;
};

// A static field of the game whose value lives in the running world's context. It reads and writes
// like the field it stands for (`DispenserManager::isAvailable = false;`, `SoundSettings::BGSound->
// Play()`); where a plain value is needed, Get() gives it. A copy is another name for the same
// field, not a snapshot of its value.
template <class T>
class PerWorld {
public:
    explicit PerWorld(T initial = T()) : key_(Context::NewKey()), initial_(std::move(initial)) {}
    PerWorld(const PerWorld&) = default;

    T& Get() const { return Context::Current().Get(key_, initial_); }
    operator T&() const { return Get(); }
    PerWorld& operator=(T value) {
        Get() = std::move(value);
        return *this;
    }
    template <class U>
    bool operator==(const U& other) const {
        return Get() == other;
    }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return Get();
        else
            return &Get();
    }

private:
    size_t key_;
    T initial_;
};

}  // namespace df
