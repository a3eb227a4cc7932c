/*
 * Searches for a table layout in which n paths fill exactly n slots without a collision. Paths are
 * grouped into buckets by the first part of their hash, and each bucket needs one displacement
 * pair that sends all its members to free slots. If one bucket cannot be placed, the whole key is
 * given up and the next pseudo-random key is tried. Slots come from the same hash_path and slot_of
 * that the look-up uses.
 */
#include "config/generator/perfect_hash.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace talvo {
namespace {

constexpr std::size_t kPathsPerPair = 5;
constexpr int kKeyAttempts = 10'000;

// Advances the caller's state on every call, so a fixed seed yields a fixed sequence of keys.
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::optional<PerfectHash> try_key(std::uint64_t key, const std::vector<std::string>& paths, std::size_t pair_count) {
    const auto n = static_cast<std::uint32_t>(paths.size());
    std::vector<PathHash> hashes;
    hashes.reserve(n);
    for (const std::string& p : paths) hashes.push_back(hash_path(key, p));

    std::vector<std::vector<std::uint32_t>> buckets(pair_count);
    for (std::uint32_t i = 0; i < n; ++i) buckets[hashes[i].g % pair_count].push_back(i);
    std::vector<std::size_t> order(pair_count);
    for (std::size_t b = 0; b < pair_count; ++b) order[b] = b;
    // Largest buckets go first, while most slots are still free; single paths can fill the gaps
    // later. The stable sort keeps equal-sized buckets in index order, so the result is
    // repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    PerfectHash result{key, std::vector<Displacement>(pair_count), std::vector<std::uint32_t>(n)};
    std::vector<bool> taken(n, false);
    std::vector<std::uint32_t> trial;
    for (const std::size_t b : order) {
        const auto& bucket = buckets[b];
        if (bucket.empty()) continue;
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                // With n = 12, d1 = 2, d2 = 3, f1 = 7 and f2 = 5, the slot is (3 + 14 + 5) % 12 =
                // 10.
                const Displacement d{d1, d2};
                trial.clear();
                bool fits = true;
                for (const std::uint32_t i : bucket) {
                    const std::uint32_t slot = slot_of(hashes[i], d, n);
                    // A slot may be lost to an earlier bucket or to a member of this same bucket,
                    // which is not yet marked in taken.
                    if (taken[slot] || std::find(trial.begin(), trial.end(), slot) != trial.end()) {
                        fits = false;
                        break;
                    }
                    trial.push_back(slot);
                }
                if (!fits) continue;
                // Slots are claimed only once the whole bucket fits, so a failed trial leaves
                // nothing to undo. trial runs parallel to bucket.
                for (std::size_t k = 0; k < bucket.size(); ++k) {
                    taken[trial[k]] = true;
                    result.slots[bucket[k]] = trial[k];
                }
                result.displacements[b] = d;
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    return result;
}

}  // namespace

PerfectHash build_perfect_hash(const std::vector<std::string>& paths) {
    if (paths.empty()) throw std::runtime_error("no files to embed");
    // Equal paths hash alike under every key, so without this check all the attempts would be
    // spent in vain.
    if (std::set<std::string>(paths.begin(), paths.end()).size() != paths.size())
        throw std::runtime_error("duplicate path in the embedded files");
    // Rounds up: 12 paths give (12 + 4) / 5 = 3 pairs, and one path still gets one.
    const std::size_t pair_count = (paths.size() + kPathsPerPair - 1) / kPathsPerPair;
    std::uint64_t seed = 0x54616c766f4c756dULL;
    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        if (auto table = try_key(splitmix64(seed), paths, pair_count)) return std::move(*table);
    }
    throw std::runtime_error("no collision-free hash key found for the embedded files");
}

}  // namespace talvo
