// The benchmarks' yardstick for starting a program: reads one line and answers it, nothing else.
#include <iostream>
#include <string>

int main() {
    std::string line;
    std::getline(std::cin, line);
    std::cout << line << std::endl;
    return 0;
}
