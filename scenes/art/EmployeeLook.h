#pragma once
#include <glm/glm.hpp>

namespace art {

enum class HairStyle { Short, Long, Bun, Curly, Buzz };

// How the employee of a desk slot looks: the same person in the office and in the details panel's
// portrait. Colours are sRGB, 0 to 1.
struct EmployeeLook {
    glm::vec3 skin;
    glm::vec3 hair;
    HairStyle hairStyle;
    glm::vec3 eyes;
    glm::vec3 shirt;
    glm::vec3 trousers;
    glm::vec3 shoes;
};

// The look of a slot's employee, picked from the palettes by a seed of its own, so it never
// changes between runs and no two of the five slots wear the same shirt.
EmployeeLook LookOf(int slot);

}  // namespace art
