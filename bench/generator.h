// The pieces the benchmarks use to generate realistic workspaces: a fixed-seed random source and
// the words that names and addresses are made of.
#pragma once

#include <cstdint>
#include <string>

namespace lc::bench {

// xorshift: fast and the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return uint32_t(s_ >> 16);
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint64_t s_;
};

inline const char* const kWords[] = {
    "news",     "weather", "travel", "recipes", "garden",  "finance", "music",   "photo",  "books",
    "science",  "history", "code",   "review",  "daily",   "market",  "health",  "sports", "cinema",
    "maps",     "library", "forum",  "archive", "energy",  "design",  "kitchen", "family", "school",
    "project",  "report",  "budget", "manual",  "invoice", "notes",   "planner", "summer", "winter",
    "journal",  "gallery", "video",  "podcast", "cloud",   "office",  "home",    "studio", "river",
    "mountain", "city",    "garage", "bikes",   "coffee"};
inline constexpr int kWordCount = int(sizeof kWords / sizeof kWords[0]);
inline const char* const kTlds[] = {"com", "org", "net", "de", "co.uk", "example"};
inline constexpr int kTldCount = int(sizeof kTlds / sizeof kTlds[0]);

inline std::string RandomWord(Random& r) { return kWords[r.Below(kWordCount)]; }
inline std::string Capitalised(std::string w) {
    if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = char(w[0] - 32);
    return w;
}

}  // namespace lc::bench
