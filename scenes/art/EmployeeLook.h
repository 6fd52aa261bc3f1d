#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace df::game {

namespace art {

enum class HairStyle { Short, Long, Bun, Curly, Buzz };
// How broad the person is built: shoulders, waist and limbs widen together.
enum class Build { Slim, Average, Broad };

// How the employee of a desk slot looks: the same person in the office and in the details panel's
// portrait. Colours are sRGB, 0 to 1.
struct EmployeeLook {
    glm::vec3 skin;
    glm::vec3 hair;
    HairStyle hairStyle;
    bool partedLeft;  // which way a fringe is swept
    glm::vec3 eyes;
    glm::vec3 shirt;
    glm::vec3 trousers;
    glm::vec3 shoes;
    // The whole figure's scale against the body the poses are made for (1.80 m tall at 1).
    float height = 1.0f;
    Build build = Build::Average;
    bool longSleeves = false;
};

// splitmix64's finaliser: well-spread bits from a seed that counts up one by one.
uint64_t MixBits(uint64_t z);

// How much wider than an average build a look's shoulders, waist and limbs are.
float WidthOf(Build build);

// The look of a slot's employee, picked from the palettes by a seed of its own, so it never
// changes between runs and no two of the five slots wear the same shirt.
EmployeeLook LookOf(int slot);

}  // namespace art

}  // namespace df::game
