#pragma once
#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace df {

// A phone runtime with a list of installed packages, for headless play and tests. It answers only
// the exact questions the package check should ask, so a wrong name or argument shows up as
// "nothing installed", and it counts every bridge call.
class FakeAndroid final : public AndroidBridge {
public:
    explicit FakeAndroid(std::vector<std::string> packages = {}) : installed(std::move(packages)) {}

    std::vector<std::string> installed;
    int calls = 0;

    // Installs the package (once) or removes it.
    void SetInstalled(const std::string& package, bool present);

    JavaObject GetStaticObject(const std::string& className, const std::string& field) override;
    JavaObject CallObject(JavaObject target, const std::string& method,
                          const std::vector<int>& args) override;
    int CallInt(JavaObject target, const std::string& method, const std::vector<int>& args) override;
    std::string GetString(JavaObject target, const std::string& field) override;

private:
    static constexpr uint64_t kActivity = 1, kManager = 2, kList = 3, kFirstPackage = 100;
};

}  // namespace df
