/*
 * Answers whether a package is installed by walking Android's package list through the Java bridge
 * and comparing names.
 */
#include "shell/CheckFacebookAppInstall.h"

#include "platform/core/Process.h"
#include "platform/services/AndroidBridge.h"

namespace df::game {

bool CheckFacebookAppInstall::checkPackageAppIsPresent(const std::string& package) {
    df::AndroidBridge* bridge = df::Process::Current().Android();
    if (!bridge) return false;
    const df::JavaObject activity =
        bridge->GetStaticObject(df::AndroidBridge::kPlayerClass, "currentActivity");
    const df::JavaObject packageManager = bridge->CallObject(activity, "getPackageManager", {});
    // The 0 means no extra flags: only the package name is needed, and each record carries it
    // without them.
    const df::JavaObject packages = bridge->CallObject(packageManager, "getInstalledPackages", {0});
    const int count = bridge->CallInt(packages, "size", {});
    for (int i = 0; i < count; ++i) {
        const df::JavaObject info = bridge->CallObject(packages, "get", {i});
        // Whole-name, case-sensitive match; the first hit ends the walk.
        if (bridge->GetString(info, "packageName") == package) return true;
    }
    return false;
}

}  // namespace df::game
