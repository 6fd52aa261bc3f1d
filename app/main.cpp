#include <cstdio>

int main() {
    std::puts("deskforge");
    return 0;
}
