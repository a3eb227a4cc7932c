#pragma once
// Chooses the hash key and displacement pairs that place every path in its own slot.
#include <cstdint>
#include <string>
#include <vector>

#include "config/embedded_pages.hpp"

namespace talvo {

struct PerfectHash {
    std::uint64_t key = 0;
    std::vector<Displacement> displacements;
    std::vector<std::uint32_t> slots;  // slot of each input path, in input order
};

// About five paths share a displacement pair, which keeps the search short while
// the table stays small. Deterministic: the same paths always give the same table.
// Throws std::runtime_error for an empty or duplicated path list.
PerfectHash build_perfect_hash(const std::vector<std::string>& paths);

}  // namespace talvo
