/*
 * Plays the phone's side of a package check as a chain of object ids: the activity leads to the
 * package manager, that to the list, and the list to one id per package, from which the name is
 * read back. Each step compares the id it is given with the one the step before hands out, so a
 * caller has to walk the chain in order. A question that does not match gets a zero, an empty
 * string or a default object, and the counter rises either way.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

// A phone runtime with a list of installed packages. It answers only the exact questions the
// package check should ask, so a wrong name or argument shows up as "nothing installed", and it
// counts every bridge call.
class FakeAndroid final : public df::AndroidBridge {
public:
    explicit FakeAndroid(std::vector<std::string> packages) : installed(std::move(packages)) {}

    std::vector<std::string> installed;
    int calls = 0;

    df::JavaObject GetStaticObject(const std::string& className, const std::string& field) override {
        ++calls;
        return Obj(className == kPlayerClass && field == "currentActivity" ? kActivity : 0);
    }
    df::JavaObject CallObject(df::JavaObject target, const std::string& method,
                              const std::vector<int>& args) override {
        ++calls;
        if (target.id == kActivity && method == "getPackageManager" && args.empty()) return Obj(kManager);
        if (target.id == kManager && method == "getInstalledPackages" && args == std::vector<int>{0})
            return Obj(kList);
        // The index is checked against the list, so with two packages index 1 gives id 101 and
        // index 2 gives the default object.
        if (target.id == kList && method == "get" && args.size() == 1 && args[0] >= 0 &&
            args[0] < static_cast<int>(installed.size()))
            return Obj(kFirstPackage + static_cast<uint64_t>(args[0]));
        return {};
    }
    int CallInt(df::JavaObject target, const std::string& method, const std::vector<int>& args) override {
        ++calls;
        return target.id == kList && method == "size" && args.empty() ? static_cast<int>(installed.size())
                                                                      : 0;
    }
    std::string GetString(df::JavaObject target, const std::string& field) override {
        ++calls;
        // Turning away ids below 100 first also keeps the unsigned subtraction below from
        // wrapping.
        if (field != "packageName" || target.id < kFirstPackage) return "";
        const uint64_t i = target.id - kFirstPackage;
        return i < installed.size() ? installed[i] : "";
    }

private:
    static constexpr uint64_t kActivity = 1, kManager = 2, kList = 3, kFirstPackage = 100;
    static df::JavaObject Obj(uint64_t id) { return df::JavaObject{id}; }
};
