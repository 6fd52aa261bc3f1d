#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "scenes/art/EmployeePoser.h"
#include "support/Office.h"
#include "support/QueuedRandom.h"

using namespace df::game;

// A world whose frames nobody draws leaves its employees' bodies as they were until someone asks
// (World::Present), and then they stand exactly as in a world that posed them every frame.
namespace {

struct Staffed {
    QueuedRandom* random = nullptr;
    Office o{WithQueuedRandom(random)};

    explicit Staffed(bool seen) {
        o.world->SetEveryFrameSeen(seen);
        for (int slot : {0, 1}) {
            o.Own(slot, Office::kEquipped | Office::kHired);
            o.store().SetString(Keys::EmployeeProject(slot), slot == 0 ? "1," : "");
        }
        random->next = {10, 12, 0, 1};  // one to the planner, the other to the dispenser
        o.Open(1);
    }

    // Every part of both bodies, where it is drawn; or, bodyRelative, as it stands under its parent,
    // wherever the employee walks.
    std::vector<glm::mat4> Parts(bool bodyRelative = false) const {
        std::vector<glm::mat4> parts;
        for (int slot : {0, 1}) {
            const df::SceneNode* root = o.desk(slot).Employee;
            std::vector<const df::SceneNode*> open{root};
            while (!open.empty()) {
                const df::SceneNode* n = open.back();
                open.pop_back();
                if (bodyRelative) {
                    // Its own place, turn and size under its parent: the pose alone changes them.
                    const glm::quat r = n == root ? glm::quat(1, 0, 0, 0) : n->LocalRotation();
                    const glm::vec3 at = n == root ? glm::vec3(0.0f) : n->LocalPosition();
                    parts.push_back(glm::mat4(glm::vec4(at, 0), glm::vec4(r.x, r.y, r.z, r.w),
                                              glm::vec4(n->LocalScale(), 0), glm::vec4(0)));
                } else {
                    parts.push_back(n->LocalToWorld());
                }
                for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
            }
        }
        return parts;
    }
    bool Typing() const {
        const auto* movement = o.desk(0).Employee->GetComponent<EmployeeMovementController>();
        return movement->controller->CurrentStateName() == "Typing";
    }
};

// The first part that stands elsewhere in b than in a, or -1 when all stand alike.
int FirstMoved(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return -1;
}

// Batches of every length through sitting down, walks that start inside a batch, typing, a drink
// and a return to the desk. The ninth is one frame of typing.
const std::vector<int> kBatches = {1, 2, 7, 60, 13, 842, 3, 900, 1, 45, 1200, 5};
constexpr size_t kTypingFrame = 8;

}  // namespace

TEST(UnseenBodies, ArePosedOnlyWhenAskedAndThenAsIfDrawnEveryFrame) {
    // One game at a time: the office's process-wide state (the dispenser, say) is the process's.
    std::vector<std::vector<glm::mat4>> drawnParts;
    std::vector<bool> typing;
    {
        Staffed drawn(true);
        for (int n : kBatches) {
            drawn.o.Frames(n);
            drawnParts.push_back(drawn.Parts());
            typing.push_back(drawn.Typing());
        }
        // A typist's hands move every frame, so a frame left unposed shows.
        ASSERT_TRUE(typing[kTypingFrame - 1] && typing[kTypingFrame]);
        ASSERT_NE(FirstMoved(drawnParts[kTypingFrame - 1], drawnParts[kTypingFrame]), -1);
    }
    Staffed unseen(false);
    for (size_t i = 0; i < kBatches.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<glm::mat4> before = unseen.Parts(true);
        unseen.o.Frames(kBatches[i]);
        // The typist's hands would move if the frame were posed; a walker's node moves anyway.
        if (i == kTypingFrame) {
            EXPECT_EQ(FirstMoved(before, unseen.Parts(true)), -1);
        }
        unseen.o.world->Present();
        ASSERT_EQ(FirstMoved(drawnParts[i], unseen.Parts()), -1);
    }
}

// What the poser keeps of the scene between frames is read again once some of it moved, also by a
// parent: the desk carries the keyboard and the chair, and a typist's hands follow it at once.
TEST(UnseenBodies, ATypistsHandsFollowTheDeskInTheFrameItMoves) {
    const auto hands = [](bool moveDesk) {
        Staffed staffed(true);
        staffed.o.Frames(1828);
        EXPECT_TRUE(staffed.Typing());
        if (moveDesk) {
            df::SceneNode& desk = *staffed.o.Find("Desk0");
            desk.SetPosition(desk.Position() + glm::vec3(0.05f, 0.0f, 0.0f));
        }
        staffed.o.Frames(1);
        const auto* poser = staffed.o.desk(0).Employee->GetComponent<art::EmployeePoser>();
        return poser->Joints()[art::HandR]->LocalToWorld();
    };
    const glm::mat4 still = hands(false);
    EXPECT_NE(hands(true), still);
}
