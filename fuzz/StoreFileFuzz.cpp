// libFuzzer target: the desktop store opening whatever a save file may hold after a crash, a bad
// disk or a person's edit: each input is written as the save (and, after a line "--wal--", its
// write-ahead log) into a scratch folder, the store opens it as the game would, salvaging what it
// can, and is then read, written and closed. Nothing may crash, leak or hang.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/deskforge-fuzz-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        std::atexit([] { rmdir(Folder().c_str()); });
        return std::string(made);
    }();
    return folder;
}

// The store may have moved the file aside and made others beside it.
void Empty(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

void Put(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    Empty(folder);
    const std::string path = folder + "/prefs.sqlite";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kWal = "\n--wal--\n";
    const size_t split = input.find(kWal);
    Put(path, input.substr(0, split));
    if (split != std::string_view::npos) Put(path + "-wal", input.substr(split + kWal.size()));
    {
        df::Log log;
        auto store = df::SqlitePreferenceStore::Open(path, log);
        store->GetInt("Revenue", 6000);
        store->GetString("Project_Ids:", "");
        store->GetFloat("Volume", 0.3f);
        store->SetInt("Revenue", store->GetInt("Revenue", 6000) + 1);
        store->SetString("Project_Ids:", "1,");
        store->Commit();
    }
    Empty(folder);
    return 0;
}
