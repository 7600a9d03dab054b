/*
 * Shrinks a failing document by removing parts and rerunning it, keeping a smaller version
 * whenever the outcome class stays the same. Run first establishes that class, then walks the
 * containers breadth first and hands each to ShrinkNode, which builds candidates and has
 * FirstFailing run them in parallel rounds. All of them share one run counter, which is checked
 * between rounds.
 */
#include "tests/fuzz/minimizer.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace fuzz {
namespace {

using nlohmann::json;

// A member name as a JSON pointer's token.
std::string Escape(const std::string& key) {
    // Tilde and slash have special meaning in a JSON pointer, so "a/b~c" becomes "a~1b~0c".
    // Unescaped, such a key would lead to the wrong node.
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Pointers of every container, breadth first.
std::vector<std::string> Containers(const json& doc) {
    std::vector<std::string> out;
    // The queue holds addresses inside doc, so doc must not change during the walk. The empty
    // pointer stands for the root.
    std::deque<std::pair<const json*, std::string>> queue{{&doc, ""}};
    while (!queue.empty()) {
        auto [node, ptr] = queue.front();
        queue.pop_front();
        if (!node->is_structured()) continue;
        out.push_back(ptr);
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it)
                queue.push_back({&*it, ptr + "/" + Escape(it.key())});
        } else {
            for (size_t i = 0; i < node->size(); ++i)
                queue.push_back({&(*node)[i], ptr + "/" + std::to_string(i)});
        }
    }
    return out;
}

// `node` without its members or items [from, to).
json Without(const json& node, size_t from, size_t to) {
    // The result keeps the node's kind, so emptying an object gives {} and emptying an array gives
    // [].
    json out = node.is_object() ? json::object() : json::array();
    size_t i = 0;
    for (auto it = node.begin(); it != node.end(); ++it, ++i) {
        if (i >= from && i < to) continue;
        if (node.is_object()) {
            out[it.key()] = *it;
        } else {
            out.push_back(*it);
        }
    }
    return out;
}

}  // namespace

// The whole batch runs even if its first candidate fails as wanted, and all of it counts towards
// mRuns. Outcomes come back in order, so the lowest matching index wins.
int Minimizer::FirstFailing(const std::vector<MutatedDoc>& candidates) {
    std::vector<HarnessCase> cases;
    for (const MutatedDoc& c : candidates) cases.push_back({mKind, c.Render(), mPath});
    mRuns += int(cases.size());
    const std::vector<Outcome> outcomes = mRunner.RunAll(cases);
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i].cls == mClass) return int(i);
    return -1;
}

bool Minimizer::ShrinkNode(MutatedDoc& doc, const std::string& pointer) {
    bool changed = false;
    const json::json_pointer ptr(pointer);
    // Starts with the whole node as one chunk, so emptying it is tried first. With eight items of
    // which only item 5 matters, chunk 8 fails, chunk 4 drops 0 to 3, chunk 2 drops 6 and 7, and
    // chunk 1 drops 4.
    for (size_t chunk = doc.doc.at(ptr).size(); chunk >= 1 && mRuns < mMaxRuns;) {
        const json& node = doc.doc.at(ptr);
        const size_t n = node.size();
        if (n == 0) break;
        if (chunk > n) chunk = n;
        std::vector<MutatedDoc> candidates;
        for (size_t from = 0; from < n; from += chunk) {
            // The full document is copied, raw texts included, so placeholder numbers still match
            // after a removal.
            MutatedDoc c = doc;
            c.doc.at(ptr) = Without(node, from, std::min(n, from + chunk));
            candidates.push_back(std::move(c));
        }
        // One parallel round at a time, so a smaller input is kept as soon as one is found.
        int found = -1;
        const size_t batch = size_t(std::max(1, mRunner.Config().jobs));
        // The limit is checked before a round, not within it, so the count can pass mMaxRuns by up
        // to one round less one.
        for (size_t at = 0; at < candidates.size() && found < 0 && mRuns < mMaxRuns; at += batch) {
            const size_t end = std::min(candidates.size(), at + batch);
            std::vector<MutatedDoc> round(candidates.begin() + long(at),
                                          candidates.begin() + long(end));
            const int i = FirstFailing(round);
            if (i >= 0) found = int(at) + i;
        }
        if (found >= 0) {
            // This replaces the tree that node refers to, so node must not be used afterwards; the
            // next pass looks it up again.
            doc = std::move(candidates[size_t(found)]);
            changed = true;
            continue;  // the same chunk size again on the smaller node
        }
        if (chunk == 1) break;
        chunk /= 2;
    }
    return changed;
}

bool Minimizer::Run(MutatedDoc& doc) {
    // The class as this build reads it: a finding from an older build may be named otherwise.
    mRuns += 1;
    const Outcome first = mRunner.RunAll({{mKind, doc.Render(), mPath}}).front();
    if (first.cls.empty()) return false;
    mClass = first.cls;
    std::vector<std::string> order = Containers(doc.doc);
    for (size_t i = 0; i < order.size() && mRuns < mMaxRuns; ++i) {
        // ShrinkNode reads the pointer with at(), which throws for a path that does not exist.
        if (!doc.doc.contains(json::json_pointer(order[i]))) continue;
        if (ShrinkNode(doc, order[i])) {
            std::fprintf(stderr, "minimize: %zu bytes after %d runs\n", doc.Render().size(), mRuns);
            // Paths below the shrunk node may have gone or shifted. Breadth-first order puts them
            // after position i, so going on from i + 1 with the new list skips no container.
            order = Containers(doc.doc);
        }
    }
    return true;
}

}  // namespace fuzz
