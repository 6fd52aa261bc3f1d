#pragma once
#include <string>

namespace df::game {

// Whether an app is installed, asked of the phone's package manager.
class CheckFacebookAppInstall {
public:
    // True when an installed package has exactly this name. Off the phone there is no package
    // manager to ask, and the answer is false.
    static bool checkPackageAppIsPresent(const std::string& package);
};

}  // namespace df::game
