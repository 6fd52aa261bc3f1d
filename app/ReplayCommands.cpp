// What a session's record is made of: the store and clock it starts from, the player's input a
// change at a time, frames of the lengths they had, and the store's hash to check against.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NumberFormat.h"
#include "app/ReplayInput.h"
#include "app/SessionClock.h"
#include "app/SessionRecord.h"

namespace app {

namespace {

// Infinities and NaN are refused here because a range check alone would let NaN through: it
// compares false with everything. On failure the point may be half written, so use it only after
// true.
bool ParsePoint(const std::string& x, const std::string& y, glm::vec2& at) {
    return ParseFloat(x, at.x) && ParseFloat(y, at.y) && std::isfinite(at.x) && std::isfinite(at.y);
}

// Reads pairs of lower-case hex digits as bytes; upper-case digits are refused. A lone "-" gives
// no bytes, because an empty value could not stand as a word in a line. After a false return the
// output may hold the pairs read before the bad digit.
bool FromHex(const std::string& word, std::string& bytes) {
    bytes.clear();
    if (word == "-") return true;
    if (word.size() % 2 != 0) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        unsigned value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = word[j];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            // The first digit ends up as the high half: "4a" gives 4, then 4 * 16 + 10 = 74.
            value = value * 16 + static_cast<unsigned>(digit);
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// A value of the store a record starts from, kept until `begin` puts them all in place at once.
Reply StoreValue(HeadlessGame& game, const std::string& type, const std::string& key, const std::string& text,
                 bool hex) {
    df::MemoryPreferenceStore& store = game.RecordedStore();
    // Hex means something different for each type: a float's eight digits are its bits, a string's
    // are its bytes, and an int is written as usual, with only its key in hex.
    if (hex && type == "float") {
        std::string bits;
        // The size check also catches "-", which FromHex accepts as no bytes at all.
        if (!FromHex(text, bits) || bits.size() != 4) return Reply::Fail("store: not 8 hex digits: " + text);
        // Written most significant first, as a float's bits read.
        uint32_t word = 0;
        // "3f800000" becomes the word 0x3f800000, which is 1.0f. Without the cast to unsigned
        // char, a byte of 0x80 or more could be sign-extended and overwrite the higher bits.
        for (char c : bits) word = (word << 8) | static_cast<unsigned char>(c);
        float value = 0.0f;
        // Copies the bits instead of converting the number, so the float comes back exactly as
        // recorded, with no rounding through decimal text.
        std::memcpy(&value, &word, sizeof value);
        store.SetFloat(key, value);
        return Reply::Done();
    }
    std::string value = text;
    if (hex && type == "string" && !FromHex(text, value)) return Reply::Fail("store: not hex bytes: " + text);
    // Plain values of each type, and strings already decoded from hex, end here; the reply of
    // WriteStoreValue, good or bad, becomes the command's own.
    return WriteStoreValue(store, "store", type, key, value);
}

// Serves both store entries of the table and tells them apart by the number of words: three are
// TYPE KEY VALUE, four start with "hex" and carry the key in hex digits.
Reply Store(HeadlessGame& game, const Words& args) {
    if (args.size() == 3) return StoreValue(game, args[0], args[1], args[2], false);
    std::string key;
    if (args[0] != "hex" || !FromHex(args[2], key))
        return Reply::Fail("store: hex TYPE KEY VALUE takes the key in hex digits");
    return StoreValue(game, args[1], key, args[3], true);
}

Reply Begin(HeadlessGame& game, const Words& args) {
    uint64_t seed = 0;
    // Checked before game.Begin, so a mistyped seed leaves the running process as it was.
    if (!ParseUint64(args[0], seed)) return Reply::Fail("begin: not a seed: " + args[0]);
    game.Begin(seed);
    return Reply::Done();
}

Reply Clock(HeadlessGame&, const Words& args) {
    df::LocalDateTime t;
    char rest = 0;
    // The moment arrives as two words, split at the space; joined again, one format can read it.
    const std::string text = args[0] + " " + args[1];
    // The last %c must find nothing. Exactly 6 means all fields were read and no text follows:
    // "12:30:45" gives 6, "12:30:45x" gives 7 and is refused. %2d also takes a sign, so "-1" is
    // left to the range checks. Second 60 is let through, as a leap second has it.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &rest) != 6 ||
        t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return Reply::Fail("clock: not a moment as YYYY-MM-DD HH:MM:SS: " + text);
    SessionClock* clock = SessionClock::Current();
    if (!clock) return Reply::Fail("clock: this game's clock cannot be set");
    clock->Set(t);
    return Reply::Done();
}

// Changes the replay's pointer for the next poll and runs no frame itself. The line is checked in
// full before anything is changed or engaged, so a refused line leaves the player's input as it
// was.
Reply Pointer(HeadlessGame& game, const Words& args) {
    ReplayInput& input = game.Input().Replay();
    if (args.size() == 1) {
        if (args[0] != "cancel") return Reply::Fail("pointer: down, move, up or hold X Y, or cancel");
        input.Engage();
        input.PointerCancel();
        return Reply::Done();
    }
    glm::vec2 at;
    // The position is read before the verb, so with both wrong the reply speaks of the position.
    if (!ParsePoint(args[1], args[2], at)) return Reply::Fail("pointer: positions must be numbers");
    if (args[0] == "down")
        input.PointerDown(at);
    else if (args[0] == "move")
        input.PointerMove(at);
    else if (args[0] == "up")
        input.PointerUp(at);
    else if (args[0] == "hold")
        input.PointerHold(at);
    else
        return Reply::Fail("pointer: down, move, up or hold X Y, or cancel, not " + args[0]);
    input.Engage();
    return Reply::Done();
}

Reply KeyLine(HeadlessGame& game, const Words& args) {
    df::Key key;
    // The true admits the keypad's words, which kKeyWords does not list; the message adds them by
    // hand.
    if (!KeyFromWord(args[1], key, true))
        return Reply::Fail("key: unknown key " + args[1] + " (keys: " + kKeyWords + ", keypad1, keypad2)");
    ReplayInput& input = game.Input().Replay();
    if (args[0] == "down")
        input.KeyDown(key);
    else if (args[0] == "up")
        input.KeyUp(key);
    else if (args[0] == "hold")
        input.KeyHold(key);
    else
        return Reply::Fail("key: down, up or hold, not " + args[0]);
    // Reached only by a line that was understood, as in Pointer and InputLine.
    input.Engage();
    return Reply::Done();
}

// Handles the several kinds of input that share one command. The stick, with its two numbers, is
// sorted out first; the next branch then insists on two words, so the branches after it can read
// args[1] without asking. A bad value falls through to the last branch, which lists what is
// allowed.
Reply InputLine(HeadlessGame& game, const Words& args) {
    ReplayInput& input = game.Input().Replay();
    const std::string& what = args[0];
    float value = 0.0f;
    if (what == "stick") {
        glm::vec2 stick;
        if (args.size() != 3 || !ParsePoint(args[1], args[2], stick))
            return Reply::Fail("input: stick X Y takes two numbers");
        input.Stick(stick);
    } else if (args.size() != 2) {
        return Reply::Fail("input: touch, wheel, focus and pinch take one word");
    } else if (what == "touch" && (args[1] == "1" || args[1] == "0")) {
        input.SetTouch(args[1] == "1");
    } else if (what == "wheel" && ParseFloat(args[1], value) && std::isfinite(value)) {
        // Wheel lines before the same frame add up, unlike the stick or the touch flag, where the
        // last line wins.
        input.Wheel(value);
    } else if (what == "focus" && (args[1] == "lost" || args[1] == "gained")) {
        input.Focus(args[1] == "gained");
    } else if (what == "pinch" && args[1] == "end") {
        // Ends the pinch without touching its spread, which Poll puts back to 1 by itself.
        input.PinchEnd();
    } else if (what == "pinch" && ParseFloat(args[1], value) && std::isfinite(value) && value > 0.0f) {
        // The spread is a factor that rests at 1, so zero and negative values are refused.
        input.Pinch(value);
    } else {
        return Reply::Fail("input: touch 1|0, wheel N, focus lost|gained, stick X Y or pinch S|end, not " +
                           what + " " + args[1]);
    }
    input.Engage();
    return Reply::Done();
}

Reply Resize(HeadlessGame& game, const Words& args) {
    int w = 0, h = 0;
    if (!ParseInt(args[0], w) || !ParseInt(args[1], h) || w < 1 || h < 1 || w > 16384 || h > 16384)
        return Reply::Fail("resize: a width and height in pixels, 1 to 16384 each");
    if (args.size() == 2) {
        game.Resize({w, h});
        return Reply::Done();
    }
    glm::vec2 layout;
    if (!ParsePoint(args[2], args[3], layout) || layout.x < 1.0f || layout.y < 1.0f || layout.x > 16384.0f ||
        layout.y > 16384.0f)
        return Reply::Fail("resize: a layout's width and height in units, 1 to 16384 each");
    game.Resize({w, h}, layout);
    return Reply::Done();
}

Reply Step(HeadlessGame& game, const Words& args) {
    float length = 0.0f;
    uint64_t count = 0;
    // A length of 0 is allowed. The finite check is needed because NaN would pass both
    // comparisons.
    if (!ParseFloat(args[0], length) || !std::isfinite(length) || length < 0.0f || length > 1.0f)
        return Reply::Fail("step: a frame's length in seconds, 0 to 1, not " + args[0]);
    if (!ParseUint64(args[1], count)) return Reply::Fail("step: not a frame count: " + args[1]);
    // One length serves all N frames, so frames of differing lengths need a step line each.
    game.StepFrames(length, count);
    return Reply::Done();
}

// Compares hashes as text, so the record's word must be spelled just as HashText writes it. The
// game second in args[0] is not checked; it only tells a reader of the failure which checkpoint it
// was.
Reply Checkpoint(HeadlessGame& game, const Words& args) {
    const std::string actual = SessionRecord::HashText(SessionRecord::StoreHash(game.Process().Store()));
    if (actual == args[1]) return Reply::Done();
    return Reply::Fail("checkpoint " + args[0] + ": the store's hash is " + actual + ", the record says " +
                       args[1]);
}

}  // namespace

// Adds the session commands to the table. The two numbers in an entry are the fewest and most
// words it takes; store and pointer have an entry for each form, with one handler behind both.
// Entries that answer with a line start with true, the others with false.
void AddReplayCommands(CommandTable& table) {
    table.push_back({false, "store", "int|float|string KEY VALUE",
                     "a value of the store the next begin starts from (a record's header)", 3, 3, Store});
    table.push_back({false, "store", "hex int|float|string KEYHEX VALUE",
                     "the same with the key in hex digits, a string's value in hex digits (- for\n"
                     "none) and a float's as the 8 hex digits of its bits: what no line can carry",
                     4, 4, Store});
    table.push_back({false, "begin", "SEED",
                     "end the process; the store becomes exactly the values given by store lines\n"
                     "since the last begin; a fresh process starts over it with the random source\n"
                     "seeded with SEED; from now on pointer, key and input lines are the player's",
                     1, 1, Begin});
    table.push_back({false, "clock", "YYYY-MM-DD HH:MM:SS",
                     "the game's clock reads this moment from now on (until the next clock line)", 2, 2,
                     Clock});
    table.push_back({false, "pointer", "down|move|up|hold X Y",
                     "the pointer goes down, moves or comes up at (X, Y) in the next frame (no frame\n"
                     "runs); it stays there, held or not, until the next pointer line; hold: held\n"
                     "without a press (a record that starts in the middle of one)",
                     3, 3, Pointer});
    table.push_back(
        {false, "pointer", "cancel", "the press ends without a release in the next frame", 1, 1, Pointer});
    table.push_back({false, "key", "down|up|hold KEY",
                     "KEY goes down in the next frame and is held until up; hold: held without a\n"
                     "press; keys as press takes them, and keypad1, keypad2 (no frame runs)",
                     2, 2, KeyLine});
    table.push_back({false, "input", "touch 1|0, wheel N, focus lost|gained, stick X Y, pinch S|end",
                     "in the next frame (no frame runs): the pointer is a finger or not; the wheel\n"
                     "turns N notches; the focus goes or comes back; the gamepad's stick stands at\n"
                     "(X, Y); two fingers spread by S (pinching holds until end)",
                     2, 3, InputLine});
    table.push_back({false, "resize", "W H [LW LH]",
                     "the window becomes W x H pixels and the game lays out LW x LH units (by\n"
                     "default 720 high, as wide as the shape makes it); no frame runs",
                     2, 4, Resize});
    table.push_back({false, "step", "DT N", "run N frames of DT seconds each (0 to 1)", 2, 2, Step});
    table.push_back({false, "checkpoint", "S HASH",
                     "fails when the store's hash is not HASH (a record's check at game second S)", 2, 2,
                     Checkpoint});
    table.push_back({true, "record", "",
                     "the last minutes of this window's or page's session as a script that replays\n"
                     "them (lines of their own, as help's)",
                     0, 0, [](HeadlessGame&, const Words&) {
                         const SessionRecord* record = SessionRecord::Current();
                         // No current record is an ordinary case here and gets a failure reply,
                         // not a crash.
                         if (!record) return Reply::Fail("record: a headless run keeps no record of its own");
                         std::string script = record->RecentScript();
                         // Only the final newline goes; those between the script's lines stay. The
                         // empty check comes first because back() needs at least one character.
                         if (!script.empty() && script.back() == '\n') script.pop_back();
                         return Reply::Line(script);
                     }});
    table.push_back({true, "storehash", "",
                     "16 hex digits: a hash of every key of the store with its type and exact value", 0, 0,
                     [](HeadlessGame& game, const Words&) {
                         // The same hash and spelling that Checkpoint compares with, so this
                         // answer can be used as a checkpoint line's HASH.
                         return Reply::Line(
                             SessionRecord::HashText(SessionRecord::StoreHash(game.Process().Store())));
                     }});
}

}  // namespace app
