/*
 * Turns a session into console lines that replay it, kept in memory as spans of about a minute
 * and, after WriteTo, in a file as well. Begin comes first: input and frames told before it are
 * dropped. Input, ClockRead and WindowSize compare with what was last told and queue lines for the
 * changes. FrameEnded writes that queue, then counts the frame, so frames without changes share
 * one line. It also adds the checkpoints and starts new spans, dropping the oldest. RecentScript
 * joins the kept spans behind the first one's header, while the file runs on without cuts.
 */
#include "app/SessionRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/NumberFormat.h"
#include "app/ReplayInput.h"

namespace app {

namespace {

SessionRecord* current = nullptr;

// As the console's frames count game time: the rounding of 1/60 s steps is not a second's end.
constexpr double kTimeEpsilon = 1e-7;

// A byte a script line cannot carry as it stands: the line would end there, or lose it.
bool LineSafe(const std::string& text) {
    // Bytes from 0x80 up pass, so UTF-8 text stays readable. The cast matters: where char is
    // signed they would be negative and count as below 0x20. A tab passes because a quoted word
    // may hold blanks.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && c != '\t') || b == 0x7f;
    });
}

// SplitWords undoes these escapes: a"b is written "a\"b". Line breaks are not escaped, so a text
// has to pass LineSafe first.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Hex(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    // A dash stands for the empty text, since nothing at all would leave the line a word short.
    return out.empty() ? "-" : out;
}

// The bits as one number, highest digit first: 1.0f gives 3f800000.
std::string FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
    return text;
}

std::string ClockLine(const df::LocalDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "clock %04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

bool SameTime(const df::LocalDateTime& a, const df::LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

std::string At(glm::vec2 p) {
    return FormatFloat(p.x) + " " + FormatFloat(p.y);
}

bool Has(const std::vector<df::Key>& keys, df::Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// 64-bit FNV-1a: each byte is xored in before the multiply, and the product wraps modulo 2^64.
// With any other arithmetic the checkpoints of existing recordings would no longer match.
struct Fnv {
    uint64_t hash = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    // Each piece with its length first, so no two stores run into the same bytes.
    void AddPiece(const void* data, size_t size) {
        const uint64_t n = size;
        Add(&n, sizeof n);
        Add(data, size);
    }
};

}  // namespace

SessionRecord::SessionRecord(uint64_t seed) : seed_(seed) {
    current = this;
}

SessionRecord::~SessionRecord() {
    // A record made later may have taken the place; it stays current.
    if (current == this) current = nullptr;
    // The frames since the last line are the session's end, which a replay runs too.
    FlushFrames();
    if (file_) std::fclose(file_);
}

SessionRecord* SessionRecord::Current() {
    return current;
}

bool SessionRecord::WriteTo(const std::string& path, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = "cannot write the record " + path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only once the new one is open, so a failure leaves the record going
    // where it went.
    if (file_) std::fclose(file_);
    file_ = file;
    return true;
}

uint64_t SessionRecord::StoreHash(const df::PreferenceStore& store) {
    Fnv fnv;
    for (const std::string& key : store.Keys()) {
        const std::optional<df::PreferenceStore::Type> type = store.TypeOf(key);
        if (!type) continue;
        fnv.AddPiece(key.data(), key.size());
        const auto tag = static_cast<unsigned char>(*type);
        fnv.Add(&tag, 1);
        if (*type == df::PreferenceStore::Type::Int) {
            const int32_t v = store.GetInt(key, 0);
            fnv.Add(&v, sizeof v);
        } else if (*type == df::PreferenceStore::Type::Float) {
            const float v = store.GetFloat(key, 0.0f);
            fnv.Add(&v, sizeof v);
        } else {
            const std::string v = store.GetString(key, "");
            fnv.AddPiece(v.data(), v.size());
        }
    }
    return fnv.hash;
}

std::string SessionRecord::HashText(uint64_t hash) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string SessionRecord::StoreLines(const df::PreferenceStore& store) {
    std::string out;
    for (const std::string& key : store.Keys()) {
        const std::optional<df::PreferenceStore::Type> type = store.TypeOf(key);
        if (!type) continue;
        // Floats in their shortest exact decimal, unless no decimal reads back as them (inf, nan);
        // texts quoted, unless they hold a byte no line can.
        if (*type == df::PreferenceStore::Type::Int) {
            const int v = store.GetInt(key, 0);
            out += LineSafe(key) ? "store int " + Quoted(key) + " " + FormatInt(v)
                                 : "store hex int " + Hex(key.data(), key.size()) + " " + FormatInt(v);
        } else if (*type == df::PreferenceStore::Type::Float) {
            const float v = store.GetFloat(key, 0.0f);
            out += LineSafe(key) && std::isfinite(v)
                       ? "store float " + Quoted(key) + " " + FormatFloat(v)
                       : "store hex float " + Hex(key.data(), key.size()) + " " + FloatBits(v);
        } else {
            const std::string v = store.GetString(key, "");
            out += LineSafe(key) && LineSafe(v)
                       ? "store string " + Quoted(key) + " " + Quoted(v)
                       : "store hex string " + Hex(key.data(), key.size()) + " " + Hex(v.data(), v.size());
        }
        out += '\n';
    }
    return out;
}

// The store and the clock stand before the begin line, so that the game starts over them. Every
// cut names the session's own seed, not how far the random source had come. The reason given goes
// into a comment line and must hold no line break.
std::string SessionRecord::Start(const df::PreferenceStore& store, const std::string& why) const {
    const std::string seed = std::to_string(seed_);
    std::string out = "# Deskforge session record, seed " + seed + ": " + why +
                      "\n# replay: scripts/replay FILE, or deskforge --seed " + seed +
                      " --fixed-step --script FILE\n";
    out += StoreLines(store);
    out += ClockLine(clock_) + "\n";
    out += "begin " + seed + "\n";
    out += ResizeLine() + "\n";
    return out;
}

std::string SessionRecord::ResizeLine() const {
    std::string line = "resize " + std::to_string(window_.x) + " " + std::to_string(window_.y);
    return layout_ ? line + " " + At(*layout_) : line;
}

// The clock, window and layout kept here are what ClockRead and WindowSize compare with, so a
// reading equal to the header's adds no line. The header reaches a file only if WriteTo came
// before.
void SessionRecord::Begin(const df::PreferenceStore& store, const df::LocalDateTime& now, glm::ivec2 window,
                          std::optional<glm::vec2> layout) {
    clock_ = now;
    window_ = window;
    layout_ = layout;
    spans_.clear();
    spans_.push_back({Start(store, "the whole session from its start"), {}, 0.0});
    if (file_) {
        std::fputs(spans_.back().header.c_str(), file_);
        std::fflush(file_);
    }
    begun_ = true;
}

void SessionRecord::Emit(const std::string& line) {
    if (spans_.empty()) spans_.emplace_back();
    spans_.back().body += line;
    spans_.back().body += '\n';
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
    }
}

std::string SessionRecord::FramesLine() const {
    if (pendingLength_) return "step " + FormatFloat(*pendingLength_) + " " + std::to_string(pendingFrames_);
    return "frames " + std::to_string(pendingFrames_);
}

// Does nothing at a count of zero, so callers may flush at any point without writing an empty
// frames line.
void SessionRecord::FlushFrames() {
    if (pendingFrames_ == 0) return;
    Emit(FramesLine());
    pendingFrames_ = 0;
}

void SessionRecord::Input(const df::InputFrame& f) {
    if (!begun_) return;
    InputLines(f);
    // Replaced only after the comparison, since InputLines tells the difference between the two
    // frames.
    last_ = f;
}

void SessionRecord::InputLines(const df::InputFrame& f) {
    std::vector<std::string>& out = frameLines_;
    if (f.touch != last_.touch) out.push_back(std::string("input touch ") + (f.touch ? "1" : "0"));
    // At most one of these three lines a frame: each carries the position, so a press or release
    // needs no move beside it.
    if (f.pointerDown)
        out.push_back("pointer down " + At(f.pointer));
    else if (last_.pointerHeld && !f.pointerHeld)
        out.push_back("pointer up " + At(f.pointer));
    else if (f.pointer != last_.pointer)
        out.push_back("pointer move " + At(f.pointer));
    if (f.pointerCancelled) out.push_back("pointer cancel");
    for (df::Key k : f.keysPressed) out.push_back(std::string("key down ") + WordOfKey(k));
    // What the replay holds after these lines is what was held before and what went down now.
    for (df::Key k : last_.keysHeld)
        if (!Has(f.keysHeld, k) && !Has(f.keysPressed, k))
            out.push_back(std::string("key up ") + WordOfKey(k));
    // Held now, but neither held before nor pressed in this frame: told as a hold, since no press
    // was seen.
    for (df::Key k : f.keysHeld)
        if (!Has(last_.keysHeld, k) && !Has(f.keysPressed, k))
            out.push_back(std::string("key hold ") + WordOfKey(k));
    // The wheel's value belongs to its one frame, so it is compared with zero and not with the
    // last frame's: two equal turns in a row give two lines.
    if (f.wheel != 0.0f) out.push_back("input wheel " + FormatFloat(f.wheel));
    if (f.focusLost) out.push_back("input focus lost");
    if (f.focusGained) out.push_back("input focus gained");
    if (f.stick != last_.stick) out.push_back("input stick " + At(f.stick));
    // The first frame of a pinch is told even at a factor of 1, so that the replay knows it began;
    // later ones only when the factor is not 1.
    if (f.pinching && (!last_.pinching || f.pinch != 1.0f))
        out.push_back("input pinch " + FormatFloat(f.pinch));
    if (!f.pinching && last_.pinching) out.push_back("input pinch end");
}

// Readings within the same second count as one. The line waits in the queue and comes out ahead of
// the frame that made the reading, so a replay has the clock set when that frame runs.
void SessionRecord::ClockRead(const df::LocalDateTime& now) {
    if (!begun_ || SameTime(now, clock_)) return;
    clock_ = now;
    frameLines_.push_back(ClockLine(now));
}

void SessionRecord::WindowSize(glm::ivec2 size, std::optional<glm::vec2> layout) {
    if (!begun_ || (size == window_ && layout == layout_)) return;
    window_ = size;
    layout_ = layout;
    frameLines_.push_back(ResizeLine());
}

void SessionRecord::FrameEnded(std::optional<float> length, double gameTime,
                               const df::PreferenceStore& store) {
    if (!begun_) return;
    // The frames counted so far ran before this frame's lines and at their own length, so they are
    // written first. After three quiet frames, a frame with a key press gives "frames 3", then the
    // key line, and the count starts again at 1 with this frame.
    if (length != pendingLength_ || !frameLines_.empty()) FlushFrames();
    for (const std::string& line : frameLines_) Emit(line);
    frameLines_.clear();
    ++pendingFrames_;
    pendingLength_ = length;
    spans_.back().seconds += length ? static_cast<double>(*length) : 1.0 / 60.0;

    const auto second = static_cast<int64_t>(std::floor(gameTime + kTimeEpsilon));
    // A frame that crosses several seconds gives one checkpoint, for the last of them: from 4.9 to
    // 7.2 only second 7 is written.
    if (second > lastSecond_) {
        lastSecond_ = second;
        // The checkpoint must follow the frames that led to this store, the one just ended
        // included.
        FlushFrames();
        Emit("checkpoint " + std::to_string(second) + " " + HashText(StoreHash(store)));
    }
    if (spans_.back().seconds >= kCutSeconds - kTimeEpsilon) {
        FlushFrames();
        char when[32];
        std::snprintf(when, sizeof when, "%.3f", gameTime);
        // Built after the flush, so the old span holds every frame up to the cut and the new
        // header holds the store those frames left.
        Span cut{Start(store, std::string("the last minutes, from game second ") + when +
                                  ", started afresh over the store as it was then"),
                 {},
                 0.0};
        // The pointer and the keys stand where they were; the next frame's lines move them on.
        cut.header += "pointer move " + At(last_.pointer) + "\n";
        if (last_.touch) cut.header += "input touch 1\n";
        if (last_.stick != glm::vec2(0.0f)) cut.header += "input stick " + At(last_.stick) + "\n";
        // A hold and not a key down, because the press belongs to a frame before the cut.
        for (df::Key k : last_.keysHeld) cut.header += std::string("key hold ") + WordOfKey(k) + "\n";
        if (last_.pointerHeld) cut.header += "pointer hold " + At(last_.pointer) + "\n";
        spans_.push_back(std::move(cut));
        // The span just opened grows for up to a minute: what is kept before it leaves it room.
        double kept = 0.0;
        for (const Span& s : spans_) kept += s.seconds;
        // Keeps 240 s at most beside the new span, so 300 s once that has grown to 60. With spans
        // of 60 s, the fourth cut keeps all four; the fifth finds 300 s and drops the oldest.
        while (spans_.size() > 1 && kept > kRecentSeconds - kCutSeconds + kTimeEpsilon) {
            kept -= spans_.front().seconds;
            spans_.pop_front();
        }
    }
    // The frames still being counted are not in the file until FlushFrames writes their line.
    if (file_) std::fflush(file_);
}

// Only the first header is used: a later one would start the game afresh in the middle, where the
// bodies before it already lead. Lines queued for a frame that has not ended are left out, and
// nothing is changed, so the recording can go on. Empty before Begin.
std::string SessionRecord::RecentScript() const {
    if (spans_.empty()) return {};
    size_t size = spans_.front().header.size() + 64;
    for (const Span& s : spans_) size += s.body.size();
    std::string out;
    out.reserve(size);
    out += spans_.front().header;
    for (const Span& s : spans_) out += s.body;
    // The frames counted and not yet written.
    if (pendingFrames_ > 0) out += FramesLine() + "\n";
    return out;
}

}  // namespace app
