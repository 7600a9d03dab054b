#pragma once
// Random mutations of a JSON document, reproducible from a seed: edge numbers (0, -1, 1e39,
// 1e400, huge integers, NaN-like strings), type changes, deleted keys and items, duplicated
// items, deeper nesting, long strings, and references and component types swapped between
// places of the same file.

#include <cstdint>
#include <random>

#include "tests/fuzz/mutated_doc.h"

namespace fuzz {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : mRng(seed) {}

    // `original` with `count` mutations applied.
    MutatedDoc Mutate(const nlohmann::json& original, int count);

private:
    struct Site {
        nlohmann::json* node;
        nlohmann::json* parent;  // nullptr for the root
        std::string key;         // in an object parent
        size_t index = 0;        // in an array parent
    };

    void MutateOnce(MutatedDoc& m);
    void Collect(nlohmann::json& node, nlohmann::json* parent, std::string key, size_t index,
                 std::vector<Site>& out);
    const Site& Pick(const std::vector<Site>& sites, bool (*want)(const nlohmann::json&));
    void EdgeNumber(MutatedDoc& m, const Site& s);
    void ChangeType(MutatedDoc& m, const Site& s);
    void Delete(MutatedDoc& m, const Site& s);
    void Duplicate(MutatedDoc& m, const Site& s);
    void Nest(MutatedDoc& m, const Site& s);
    void EdgeString(MutatedDoc& m, const Site& s);
    void SwapReferences(MutatedDoc& m, const std::vector<Site>& sites);
    void SwapTypes(MutatedDoc& m, const std::vector<Site>& sites);
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRng) : 0; }

    std::mt19937_64 mRng;
};

}  // namespace fuzz
