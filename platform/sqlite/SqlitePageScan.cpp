/*
 * Recovers preference rows by visiting an SQLite file's pages in number order. ScanPages loads
 * both files, settles the page size and runs a Scanner, whose constructor lays the committed WAL
 * pages over the file. Run then finds the free pages and hands the cells of the remaining pages to
 * Cell, which joins each payload with its overflow pages, splits it into columns and keeps a row
 * or an index key. The steps share one set of accounted-for pages, which decides whether the scan
 * was complete.
 */
#include "platform/sqlite/SqlitePageScan.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace df::sqlite_rows {

namespace {

constexpr size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
constexpr uint8_t kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13;

// A file that cannot be opened reads as empty, so a missing -wal simply adds no pages.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Big-endian, at most four bytes, which is all the result can hold. The caller makes sure the
// bytes are there.
uint32_t Be(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// SQLite's variable-length integer; false when it runs past the end.
bool Varint(const uint8_t*& p, const uint8_t* end, uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        // Eight bytes give seven bits each and a ninth gives all eight, 64 in total. A shorter one
        // ends at the first byte with a clear top bit: 0x81 0x00 gives 1, then 1 * 128 + 0 = 128.
        if (i == 8) {
            out = (out << 8) | b;
            return true;
        }
        out = (out << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return true;
}

struct Value {
    enum Kind { Null, Int, Real, Bytes } kind = Null;
    int64_t i = 0;
    bool text = false;
    std::string bytes;
};

// A record's columns; false when it is not a well-formed record.
bool Record(const std::string& payload, std::vector<Value>& columns) {
    const auto* start = reinterpret_cast<const uint8_t*>(payload.data());
    const uint8_t* end = start + payload.size();
    const uint8_t* p = start;
    uint64_t headerSize = 0;
    // The header size counts its own varint too, so the columns' serial types run from p to
    // headerEnd and the values start right after.
    if (!Varint(p, end, headerSize) || headerSize > payload.size()) return false;
    const uint8_t* headerEnd = start + headerSize;
    const uint8_t* body = headerEnd;
    while (p < headerEnd) {
        uint64_t serial = 0;
        if (!Varint(p, headerEnd, serial)) return false;
        Value v;
        size_t size = 0;
        static const size_t kIntSizes[] = {0, 1, 2, 3, 4, 6, 8};
        if (serial >= 1 && serial <= 6) {
            size = kIntSizes[serial];
            v.kind = Value::Int;
        } else if (serial == 7) {
            size = 8;
            v.kind = Value::Real;
        } else if (serial == 8 || serial == 9) {
            // Serial types 8 and 9 are the constants 0 and 1 and take no bytes in the body.
            v.kind = Value::Int;
            v.i = static_cast<int64_t>(serial - 8);
        } else if (serial >= 12) {
            // Even types are blobs and odd ones text, with the length in the type: 17 is text of
            // (17 - 12) / 2 = 2 bytes.
            size = static_cast<size_t>((serial - 12) / 2);
            v.kind = Value::Bytes;
            v.text = serial % 2 == 1;
        } else if (serial != 0) {
            return false;
        }
        if (size > static_cast<size_t>(end - body)) return false;
        if (v.kind == Value::Int && size > 0) {
            // Starting from all ones carries the sign of a short negative number: the single byte
            // 0xFE becomes -2, not 254.
            uint64_t u = body[0] & 0x80 ? ~uint64_t{0} : 0;
            for (size_t k = 0; k < size; ++k) u = (u << 8) | body[k];
            v.i = static_cast<int64_t>(u);
        } else if (v.kind == Value::Bytes) {
            v.bytes.assign(reinterpret_cast<const char*>(body), size);
        }
        body += size;
        columns.push_back(std::move(v));
    }
    return true;
}

class Scanner {
public:
    Scanner(const std::string& file, const std::string& wal, size_t pageSize)
        : file_(file), pageSize_(pageSize) {
        // Byte 20 of the header counts the bytes reserved at the end of each page. They hold no
        // content, so the payload and overflow sums work with the rest; without a header none are
        // assumed.
        if (file.size() >= kHeaderSize && std::memcmp(file.data(), kMagic, sizeof kMagic) == 0)
            usable_ = pageSize - static_cast<uint8_t>(file[20]);
        else
            usable_ = pageSize;
        Overlay(wal);
        // Rounded up, so a cut-off last page counts and Page returns null for it: 10000 bytes at
        // 4096 make 3 pages, the third unreadable. Pages that exist only in the WAL can raise the
        // count further.
        pages_ = (file.size() + pageSize - 1) / pageSize;
        for (const auto& [number, bytes] : wal_)
            if (number > pages_) pages_ = number;
    }

    PageScan Run(bool headerValid) {
        PageScan out;
        std::set<uint32_t> known;  // pages accounted for: b-tree pages, free pages, overflow pages
        bool whole = headerValid && file_.size() % pageSize_ == 0;
        // Free pages can still hold rows deleted long ago, so they must be known before any leaf
        // is read.
        std::set<uint32_t> free = FreePages(known);
        for (uint32_t p = 1; p <= pages_; ++p) {
            const uint8_t* page = Page(p);
            if (!page) {
                whole = false;
                continue;
            }
            if (free.count(p)) continue;
            // On page 1 the b-tree header follows the file header, yet cell offsets still count
            // from the start of the page.
            const size_t at = p == 1 ? kHeaderSize : 0;
            const uint8_t type = page[at];
            if (type != kTableLeaf && type != kTableInterior && type != kIndexLeaf && type != kIndexInterior)
                continue;
            known.insert(p);
            // Interior table cells hold only child pages and row ids. Interior index cells carry
            // keys that no leaf repeats, so those are read.
            if (type == kTableInterior) continue;
            const bool leaf = type == kTableLeaf || type == kIndexLeaf;
            const uint32_t cells = Be(page + at + 3, 2);
            const size_t pointers = at + (leaf ? 8 : 12);
            // The count may be damaged; the second condition keeps the pointer array inside the
            // page.
            for (uint32_t c = 0; c < cells && pointers + 2 * c + 2 <= pageSize_; ++c) {
                const size_t offset = Be(page + pointers + 2 * c, 2);
                if (offset >= pageSize_) continue;
                Cell(page, offset, type, out, known);
            }
        }
        // Checked only after every cell has been read, because an overflow page may come before
        // the leaf that leads to it.
        for (uint32_t p = 1; p <= pages_ && whole; ++p) whole = known.count(p) != 0;
        out.complete = whole;
        return out;
    }

private:
    // The committed frames of a -wal whose header matches, later frames over earlier ones.
    void Overlay(const std::string& wal) {
        if (wal.size() < 32) return;
        const auto* w = reinterpret_cast<const uint8_t*>(wal.data());
        const uint32_t magic = Be(w, 4);
        // A WAL of another page size is ignored whole, so when sizes are being tried only the
        // matching one gets its pages.
        if ((magic != 0x377f0682 && magic != 0x377f0683) || Be(w + 8, 4) != pageSize_) return;
        std::map<uint32_t, std::string> frames;
        // A database grows by at most a page a frame: a page number past that is no page of it.
        const size_t most = file_.size() / pageSize_ + wal.size() / (24 + pageSize_);
        for (size_t at = 32; at + 24 + pageSize_ <= wal.size(); at += 24 + pageSize_) {
            if (std::memcmp(w + at + 8, w + 16, 8) != 0) break;  // salts of an older run of the WAL
            const uint32_t number = Be(w + at, 4);
            if (number == 0 || number > most) break;
            frames[number] = wal.substr(at + 24, pageSize_);
            // Frames after the last commit stay in the local map and are dropped with it, as an
            // unfinished transaction should be.
            if (Be(w + at + 4, 4) != 0) {  // a commit: what came before it counts
                for (auto& [page, bytes] : frames) wal_[page] = std::move(bytes);
                frames.clear();
            }
        }
    }

    const uint8_t* Page(uint32_t number) const {
        // Numbers start at 1, and 0 ends a chain. The pointer returned leads into wal_ or file_,
        // neither of which changes after construction.
        if (number == 0) return nullptr;
        if (const auto it = wal_.find(number); it != wal_.end())
            return reinterpret_cast<const uint8_t*>(it->second.data());
        const size_t at = (number - 1) * pageSize_;
        if (at + pageSize_ > file_.size()) return nullptr;
        return reinterpret_cast<const uint8_t*>(file_.data() + at);
    }

    std::set<uint32_t> FreePages(std::set<uint32_t>& known) const {
        std::set<uint32_t> free;
        const uint8_t* first = Page(1);
        if (!first || std::memcmp(first, kMagic, sizeof kMagic) != 0) return free;
        // A trunk page holds the next trunk, a leaf count and the leaf numbers. Stopping at a
        // trunk already seen keeps a damaged list from looping.
        for (uint32_t trunk = Be(first + 32, 4); trunk && !free.count(trunk) && free.size() <= pages_;) {
            const uint8_t* t = Page(trunk);
            if (!t) break;
            free.insert(trunk);
            const uint32_t leaves = Be(t + 4, 4);
            for (uint32_t k = 0; k < leaves && 8 + 4 * k + 4 <= usable_; ++k)
                free.insert(Be(t + 8 + 4 * k, 4));
            trunk = Be(t, 4);
        }
        known.insert(free.begin(), free.end());
        return free;
    }

    // One cell's payload, its overflow pages followed; false when the chain breaks.
    bool Payload(const uint8_t* p, const uint8_t* end, uint64_t size, bool table, std::string& out,
                 std::set<uint32_t>& known) const {
        const size_t u = usable_;
        // SQLite's rule for how much of a payload stays in the cell. With 4096 usable bytes a
        // table cell keeps up to 4061; a payload of 5000 keeps 489 + (5000 - 489) % 4092 = 908,
        // and the other 4092 fill one overflow page exactly.
        const size_t most = table ? u - 35 : (u - 12) * 64 / 255 - 23;
        const size_t least = (u - 12) * 32 / 255 - 23;
        size_t local = static_cast<size_t>(size);
        if (size > most) {
            const size_t k = least + static_cast<size_t>((size - least) % (u - 4));
            local = k <= most ? k : least;
        }
        if (local > static_cast<size_t>(end - p)) return false;
        out.assign(reinterpret_cast<const char*>(p), local);
        if (local == size) return true;
        if (local + 4 > static_cast<size_t>(end - p)) return false;
        uint32_t next = Be(p + local, 4);
        while (out.size() < size) {
            const uint8_t* overflow = Page(next);
            // A page already accounted for cannot also belong to this chain; refusing it also ends
            // a chain that loops.
            if (!overflow || known.count(next) || out.size() > size) return false;
            known.insert(next);
            const size_t take = std::min<size_t>(u - 4, static_cast<size_t>(size) - out.size());
            out.append(reinterpret_cast<const char*>(overflow + 4), take);
            next = Be(overflow, 4);
        }
        return true;
    }

    void Cell(const uint8_t* page, size_t offset, uint8_t type, PageScan& out, std::set<uint32_t>& known) {
        // An interior index cell begins with the four-byte number of its child page.
        const uint8_t* p = page + offset + (type == kIndexInterior ? 4 : 0);
        const uint8_t* end = page + pageSize_;
        uint64_t size = 0, rowid = 0;
        if (p > end || !Varint(p, end, size)) return;
        const bool table = type == kTableLeaf;
        if (table && !Varint(p, end, rowid)) return;
        std::string payload;
        std::vector<Value> cols;
        if (!Payload(p, end, size, table, payload, known) || !Record(payload, cols)) return;
        if (!table) {
            // An entry of the key index is the key followed by the row id, hence exactly two
            // columns.
            if (cols.size() == 2 && cols[0].kind == Value::Bytes && cols[1].kind == Value::Int)
                out.indexed.insert(cols[0].bytes);
            return;
        }
        // Rows of the schema table and of anything else are not ours: our type column is a number.
        if (cols.size() != 5 || cols[0].kind != Value::Bytes || cols[1].kind != Value::Int) return;
        StoredRow row;
        row.key = cols[0].bytes;
        row.typed = true;
        row.type = cols[1].i;
        // The flags are needed because a column of another kind leaves 0 or an empty string, just
        // as a real 0 or empty value would.
        row.whole = cols[2].kind == Value::Int;
        row.ival = cols[2].i;
        row.bytes = cols[4].kind == Value::Bytes;
        row.sval = cols[4].bytes;
        const auto id = static_cast<int64_t>(rowid);
        auto& slot = out.rows[row.key];
        // An empty stored key marks a slot just created, so a first row enters whatever its id. Of
        // equal ids the one read last wins.
        if (slot.second.key.empty() || id >= slot.first) slot = {id, std::move(row)};
    }

    // Held by reference: the file's bytes must outlive the scanner.
    const std::string& file_;
    size_t pageSize_;
    size_t usable_;
    size_t pages_ = 0;
    std::map<uint32_t, std::string> wal_;
};

}  // namespace

PageScan ScanPages(const std::string& file, const std::string& wal) {
    const std::string bytes = ReadAll(file);
    const std::string walBytes = ReadAll(wal);
    // The header names the page size; where it is damaged, every size SQLite allows is tried and
    // the one that finds the most rows taken.
    if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0) {
        const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
        size_t size = Be(h + 16, 2);
        // 65536 does not fit in the two-byte field, so SQLite stores it as 1.
        if (size == 1) size = 65536;
        // A file shorter than the page count in its header can still give rows, but never a
        // complete scan.
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0)
            return Scanner(bytes, walBytes, size).Run(Be(h + 28, 4) * size <= bytes.size());
    }
    PageScan best;
    for (size_t size = 512; size <= 65536; size *= 2) {
        // A guessed size never counts as complete. On a tie the smaller size stays, since only
        // more rows replace the best.
        PageScan scan = Scanner(bytes, walBytes, size).Run(false);
        if (scan.rows.size() > best.rows.size()) best = std::move(scan);
    }
    return best;
}

}  // namespace df::sqlite_rows
