/*
 * Plays a phone as a chain of numbered handles: the activity leads to the manager, the manager to
 * the list, and an index into the list to a package whose name is read last. The list and its
 * packages are read from installed at each call, so changing it midway shifts what an index means.
 */
#include "platform/headless/FakeAndroid.h"

#include <algorithm>

namespace df {

void FakeAndroid::SetInstalled(const std::string& package, bool present) {
    // Removing first keeps a package from being listed twice; installing one again moves it to the
    // end.
    installed.erase(std::remove(installed.begin(), installed.end(), package), installed.end());
    if (present) installed.push_back(package);
}

JavaObject FakeAndroid::GetStaticObject(const std::string& className, const std::string& field) {
    ++calls;
    return JavaObject{className == kPlayerClass && field == "currentActivity" ? kActivity : 0};
}

JavaObject FakeAndroid::CallObject(JavaObject target, const std::string& method,
                                   const std::vector<int>& args) {
    ++calls;
    if (target.id == kActivity && method == "getPackageManager" && args.empty()) return JavaObject{kManager};
    if (target.id == kManager && method == "getInstalledPackages" && args == std::vector<int>{0})
        return JavaObject{kList};
    // Index 2 becomes handle 102, and GetString subtracts the same base to read installed[2].
    if (target.id == kList && method == "get" && args.size() == 1 && args[0] >= 0 &&
        args[0] < static_cast<int>(installed.size()))
        return JavaObject{kFirstPackage + static_cast<uint64_t>(args[0])};
    return {};
}

int FakeAndroid::CallInt(JavaObject target, const std::string& method, const std::vector<int>& args) {
    ++calls;
    return target.id == kList && method == "size" && args.empty() ? static_cast<int>(installed.size()) : 0;
}

std::string FakeAndroid::GetString(JavaObject target, const std::string& field) {
    ++calls;
    if (field != "packageName" || target.id < kFirstPackage) return "";
    const uint64_t i = target.id - kFirstPackage;
    // The list may have shrunk since the handle was given out, so the index is checked again.
    return i < installed.size() ? installed[i] : "";
}

}  // namespace df
