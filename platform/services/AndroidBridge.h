#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace df {

// A handle to an object of the phone's runtime. 0 is the null object.
struct JavaObject {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The engine's bridge to the phone's runtime; desktop and web builds have none.
//
// Only what the game asks the runtime for: static object fields, methods taking whole numbers and
// returning an object or a whole number, and string fields. Handles stay valid until the game
// returns to the frame loop. A call on the null object, an unknown name, or a failure in the
// runtime yields the null object, 0 or "" instead of raising anything in the game.
class AndroidBridge {
public:
    // The class whose static "currentActivity" is the activity the game runs in.
    static constexpr const char* kPlayerClass = "com.deskforge.engine.Player";

    virtual ~AndroidBridge() = default;
    virtual JavaObject GetStaticObject(const std::string& className, const std::string& field) = 0;
    virtual JavaObject CallObject(JavaObject target, const std::string& method,
                                  const std::vector<int>& args) = 0;
    virtual int CallInt(JavaObject target, const std::string& method, const std::vector<int>& args) = 0;
    virtual std::string GetString(JavaObject target, const std::string& field) = 0;
};

}  // namespace df
