/*
 * Builds the small game that the console tests drive, and makes what happens in it visible as
 * text. Build registers two scenes, loads the first and adds a persistent node; buttons and the
 * Probe then answer clicks, keys and pointer moves with log lines, sounds, links and shares. The
 * tests compare names, texts and log lines literally, so a change here shows up in their expected
 * output.
 */
#include "ConsoleFixture.h"

#include <string>

namespace console_fixture {

namespace {

// Returns the new child, not the parent, so a caller can go on to fetch the Text just added to it.
df::SceneNode& Labelled(df::SceneNode& parent, const std::string& name, const std::string& text) {
    df::SceneNode& node = parent.AddChild(name);
    node.AddComponent<df::Text>(text);
    return node;
}

// The casts cut off fractions, so positions are logged as whole pixels: 110.7 would read 110.
std::string Pixels(glm::vec3 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

}  // namespace

void Probe::Update() {
    df::World& world = GetWorld();
    const df::Input& input = world.GetInput();
    if (clock) clock->text = std::to_string(world.Time().frameCount);
    if (input.GetKeyDown(df::Key::Alpha1)) df::LogLine("key 1");
    if (input.GetKeyDown(df::Key::Alpha2)) df::LogLine("key 2");
    if (input.GetKeyDown(df::Key::Escape)) {
        df::LogLine("key escape");
        df::Process::Current().Quit();
    }
    // The order decides what a frame logs. On the frame of the press the button also counts as
    // held, so "down" has to be tested first; "up" is left for the frame where the button is no
    // longer held but was on the frame before.
    if (input.GetMouseButtonDown()) {
        df::LogLine("down " + Pixels(input.MousePosition()));
    } else if (input.GetMouseButton()) {
        df::LogLine("held " + Pixels(input.MousePosition()));
    } else if (held) {
        df::LogLine("up " + Pixels(input.MousePosition()));
    }
    // Stored last, because the chain above needs the previous frame's state to notice a release.
    held = input.GetMouseButton();
}

void Build(df::World& world) {
    world.RegisterScene("Fixture", [&world](df::Scene& scene) {
        df::SceneNode& canvas = scene.root->AddChild("Canvas");
        canvas.AddComponent<df::Canvas>();
        df::SceneNode& panel = canvas.AddChild("Panel");
        Labelled(panel.AddChild("Row"), "Label", "first");
        df::SceneNode& second = panel.AddChild("Row");
        Labelled(second, "Label", "second");
        df::SceneNode& bar = second.AddChild("Bar");
        bar.SetPosition({1.5f, -2.0f, 0.25f});
        auto& image = bar.AddComponent<df::Image>("bar_green");
        image.fillAmount = 1.25f;

        auto& music =
            scene.root->AddChild("Music").AddComponent<df::SoundSource>("BGSound", nullptr, true, true);
        auto& beep = scene.root->AddChild("Beep").AddComponent<df::SoundSource>("BeepSound", nullptr);
        (void)music;
        canvas.AddChild("Go").AddComponent<df::Button>().onClick = [&beep] {
            df::LogLine("go pressed");
            beep.Play();
            df::Process::Current().Links().Open("https://example.test/page?id=1");
            // The line break in the text is deliberate: the console has to print a share on one
            // line, with the break written as \n.
            df::Process::Current().Share().Share({"/data/shot.png", "Look", "first line\nsecond line"});
        };
        canvas.AddChild("Leave").AddComponent<df::Button>().onClick = [&world] { world.LoadScene("Second"); };
        df::SceneNode& hidden = canvas.AddChild("Hidden");
        // Inner itself stays switched on; it is inactive through this parent alone, which is the
        // case the console must refuse to click.
        hidden.SetActive(false);
        hidden.AddChild("Inner").AddComponent<df::Button>().onClick = [] { df::LogLine("inner pressed"); };
        Labelled(canvas, "Label", "top label");
        df::Text& clock = *Labelled(canvas, "Clock", "0").GetComponent<df::Text>();
        scene.root->AddChild("Probe").AddComponent<Probe>().clock = &clock;
    });
    world.RegisterScene("Second", [](df::Scene& scene) {
        Labelled(scene.root->AddChild("Canvas"), "Label", "second scene");
    });
    world.LoadSceneNow("Fixture");
    // Hung from the persistent root rather than a scene's root, so lookups must also search
    // outside the current scene.
    Labelled(world.PersistentRoot().AddChild("Keeper"), "Label", "kept");
}

}  // namespace console_fixture
