#pragma once
// A hash index of positions in rows its owner keeps: each slot holds a
// position and its key's hash, never the key, so that building one takes a
// single allocation and no copy of any key, and throwing one away frees that
// one block.  The owner hashes a key (text::FoldedHasher for names found
// without regard to letter case) and says, given a position, whether the row
// there holds the key.  Where several rows hold one key, the first added answers.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace vexlab::reachability {

class PositionIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Forgets every position and makes room for `count` keys.
    void reset(std::size_t count) {
        std::size_t size = 8;
        while (size < count * 2) size *= 2;
        slots_.assign(size, Slot{});
        count_ = 0;
    }

    // Adds a position under its key's hash, unless a position whose row
    // holds the same key is there already (`same(position)`): whether it
    // was added.
    template <class Same>
    bool add(std::size_t hash, std::size_t position, Same&& same) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::uint32_t mixed = mix(hash);
        std::size_t at = mixed & (slots_.size() - 1);
        for (; slots_[at].position != 0; at = (at + 1) & (slots_.size() - 1))
            if (slots_[at].hash == mixed && same(slots_[at].position - 1)) return false;
        slots_[at] = {mixed, static_cast<std::uint32_t>(position + 1)};
        ++count_;
        return true;
    }

    // The position of the row holding the key, or npos.
    template <class Same>
    std::size_t find(std::size_t hash, Same&& same) const {
        if (slots_.empty()) return npos;
        const std::uint32_t mixed = mix(hash);
        for (std::size_t at = mixed & (slots_.size() - 1); slots_[at].position != 0;
             at = (at + 1) & (slots_.size() - 1))
            if (slots_[at].hash == mixed && same(slots_[at].position - 1))
                return slots_[at].position - 1;
        return npos;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0;  // the position plus one; 0 in an empty slot
    };

    static std::uint32_t mix(std::size_t hash) {
        std::uint64_t h = hash;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::uint32_t>(h);
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 8 : old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (slot.position == 0) continue;
            std::size_t at = slot.hash & (slots_.size() - 1);
            while (slots_[at].position != 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace vexlab::reachability
