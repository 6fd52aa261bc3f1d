// Writes the page's home-screen icons (icon-192.png, icon-512.png) into the folder it is given. The
// web build runs it under Node.js after linking the page, so the icons are the game's own pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/services/Png.h"
#include "scenes/art/AppIcon.h"

using namespace df::game;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: deskforge_icons FOLDER\n");
        return 2;
    }
    for (const int size : {192, 512}) {
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const std::vector<uint8_t> png = df::EncodePng(art::AppIcon(size));
        std::FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file && !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
        if (file && std::fclose(file) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "deskforge_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
