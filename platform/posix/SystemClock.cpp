/*
 * Fills a table of twelve month names once, at construction, and reads the local time afresh on
 * each call. The table starts in English and the locale's names replace its entries one by one, so
 * a name that is missing or cannot be converted leaves the English one standing. Month lookups
 * then touch only the table.
 */
#include "platform/posix/SystemClock.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

namespace df {

namespace {

const char* const kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

bool IsAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsUtf8Codeset(const char* codeset) {
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// A locale with a legacy codeset (say de_DE.ISO-8859-1) names its months in that codeset; the game
// draws UTF-8. Empty when the name cannot be converted.
std::string ToUtf8(const std::string& text, const char* codeset) {
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Room for four bytes per input byte, the longest UTF-8 sequence, plus four more.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    if (!ok) return {};
    // iconv counted outLeft down as it wrote, so this cuts the unused zeros: a 4-byte Latin-1
    // "März" gets 20 bytes, leaves 15 and keeps 5.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

SystemClock::SystemClock() : SystemClock(LocaleNameFromEnvironment()) {}

SystemClock::SystemClock(const std::string& localeName) {
    // localtime_r need not load the time zone itself, so it is loaded here, before Now can run.
    tzset();
    for (size_t i = 0; i < months_.size(); ++i) months_[i] = kEnglishMonths[i];
    // newlocale refuses names it cannot load (returns 0), whatever the environment holds.
    locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    for (size_t i = 0; i < months_.size(); ++i) {
        const char* name = nl_langinfo_l(static_cast<nl_item>(MON_1 + static_cast<int>(i)), locale);
        if (!name || !*name) continue;
        std::string text(name);
        if (!IsAscii(text) && !IsUtf8Codeset(codeset)) text = ToUtf8(text, codeset);
        if (!text.empty()) months_[i] = std::move(text);
    }
    freelocale(locale);
}

std::string SystemClock::LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset, and the next one is tried.
        if (value && *value) return value;
    }
    return "C";
}

LocalDateTime SystemClock::Now() const {
    const time_t now = time(nullptr);
    tm local{};
    if (!localtime_r(&now, &local)) return {};
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string SystemClock::MonthName(int month) const {
    return (month >= 1 && month <= 12) ? months_[static_cast<size_t>(month - 1)] : "";
}

}  // namespace df
