/*
 * Makes broken variants of a JSON document by applying a number of random edits to a copy. Each
 * edit lists every node of the current tree as a Site, draws an action by weight, picks a node for
 * it and changes the tree in place, usually leaving a note of what it did. Sites hold raw pointers
 * into the tree, so a list serves for one edit and is built anew for the next. Text that a JSON
 * value cannot carry goes through MutatedDoc::Raw, which leaves a placeholder in the tree.
 */
#include "tests/fuzz/mutator.h"

#include <iterator>
#include <string_view>

namespace fuzz {
namespace {

using nlohmann::json;

// Keeps notes short: up to 40 characters stay whole, and anything longer becomes 37 characters
// plus three dots.
std::string Where(const json& node) {
    std::string s = node.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

bool IsNumber(const json& j) {
    return j.is_number();
}
bool IsString(const json& j) {
    return j.is_string();
}
bool IsContainer(const json& j) {
    return j.is_structured();
}
bool IsAny(const json&) {
    return true;
}

// An object holding a single "$..." key: a reference to an object or a resource.
bool IsReference(const json& j) {
    // The key must have something after the dollar sign, so {"$sprite": "a"} counts and {"$": "a"}
    // does not. The size test also guards begin(), which has no key to read in an empty object.
    return j.is_object() && j.size() == 1 && j.begin().key().size() > 1 &&
           j.begin().key()[0] == '$';
}

}  // namespace

// Edits build on each other, so a later one may hit what an earlier one put in, placeholders
// included. The original is left untouched.
MutatedDoc Mutator::Mutate(const json& original, int count) {
    MutatedDoc m;
    m.doc = original;
    for (int i = 0; i < count; ++i) MutateOnce(m);
    return m;
}

// Adds a node before its children, so the root is always sites[0] and the only site without a
// parent; Pick relies on this. Members get a key and index 0, array items an index and an empty
// key.
void Mutator::Collect(json& node, json* parent, std::string key, size_t index,
                      std::vector<Site>& out) {
    out.push_back({&node, parent, key, index});
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) Collect(*it, &node, it.key(), 0, out);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) Collect(node[i], &node, {}, i, out);
    }
}

// The wanted kind is a preference, not a promise: after 64 misses the caller gets some other node,
// so the actions must cope with any kind. The list must not be empty, which Collect ensures by
// adding the root.
const Mutator::Site& Mutator::Pick(const std::vector<Site>& sites, bool (*want)(const json&)) {
    // A few tries for a node of the wanted kind, else any node but the root.
    for (int tries = 0; tries < 64; ++tries) {
        const Site& s = sites[Below(sites.size())];
        if (want(*s.node)) return s;
    }
    // Starting from 1 leaves out the root; it is returned here only when the document has no other
    // node.
    return sites[sites.size() > 1 ? 1 + Below(sites.size() - 1) : 0];
}

void Mutator::MutateOnce(MutatedDoc& m) {
    std::vector<Site> sites;
    Collect(m.doc, nullptr, {}, 0, sites);
    // The number of case labels sets the weight: six of twenty draws go to numbers, three to type
    // changes, one to nesting and two to each of the others, with the default taking 18 and 19.
    switch (Below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            EdgeNumber(m, Pick(sites, IsNumber));
            break;
        case 6:
        case 7:
        case 8:
            ChangeType(m, Pick(sites, IsAny));
            break;
        case 9:
        case 10:
            Delete(m, Pick(sites, IsAny));
            break;
        case 11:
        case 12:
            Duplicate(m, Pick(sites, IsAny));
            break;
        case 13:
            Nest(m, Pick(sites, IsAny));
            break;
        case 14:
        case 15:
            EdgeString(m, Pick(sites, IsString));
            break;
        case 16:
        case 17:
            SwapReferences(m, sites);
            break;
        default:
            SwapTypes(m, sites);
            break;
    }
}

// Replaces the node whatever it held, since Pick may hand over something other than a number.
void Mutator::EdgeNumber(MutatedDoc& m, const Site& s) {
    // Kept as text so that the exact spelling reaches the file. Stored as a json number, 1e400 or
    // the thirty-digit integer would not survive.
    static const char* const kRaw[] = {"0",
                                       "-1",
                                       "1",
                                       "-0.0",
                                       "0.5",
                                       "1e39",
                                       "-1e39",
                                       "3.4028235e38",
                                       "1e400",
                                       "-1e400",
                                       "1e-400",
                                       "2147483647",
                                       "2147483648",
                                       "-2147483649",
                                       "4294967296",
                                       "9223372036854775807",
                                       "-9223372036854775808",
                                       "18446744073709551615",
                                       "123456789012345678901234567890",
                                       "1e9",
                                       "-1e9",
                                       "1e15",
                                       "65536",
                                       "100000"};
    // These are stored as JSON strings and so appear in quotes, unlike the raw texts above. They
    // try a reader that turns strings into numbers.
    static const char* const kNanLike[] = {"NaN", "nan", "inf", "-inf", "Infinity", "1e400"};
    // The old value has to be described before the node is overwritten. For raw text the new side
    // of the note shows the placeholder, not the number itself.
    const std::string before = Where(*s.node);
    if (Below(5) == 0) {
        *s.node = kNanLike[Below(std::size(kNanLike))];
    } else {
        *s.node = m.Raw(kRaw[Below(std::size(kRaw))]);
    }
    m.notes.push_back("number " + before + " -> " + Where(*s.node));
}

void Mutator::ChangeType(MutatedDoc& m, const Site& s) {
    const std::string before = Where(*s.node);
    // A copy is needed because the last two cases wrap the old value inside the node that is being
    // replaced.
    json old = *s.node;
    switch (Below(9)) {
        case 0:
            *s.node = nullptr;
            break;
        case 1:
            *s.node = "text";
            break;
        case 2:
            *s.node = "";
            break;
        case 3:
            *s.node = json::object();
            break;
        case 4:
            *s.node = json::array();
            break;
        case 5:
            *s.node = true;
            break;
        case 6:
            *s.node = 7;
            break;
        // Wraps the old value one level deeper: 5 becomes [5] here and {"value": 5} in the default
        // case.
        case 7:
            *s.node = json::array({std::move(old)});
            break;
        default:
            *s.node = json{{"value", std::move(old)}};
            break;
    }
    m.notes.push_back("type " + before + " -> " + Where(*s.node));
}

void Mutator::Delete(MutatedDoc& m, const Site& s) {
    // The root has no parent to be erased from, so drawing it makes this edit do nothing and leave
    // no note.
    if (!s.parent) return;
    m.notes.push_back("delete " + (s.parent->is_object() ? s.key : std::to_string(s.index)));
    if (s.parent->is_object()) {
        s.parent->erase(s.key);
    } else {
        // Later items move down by one, so pointers and indexes in the site list no longer hold
        // after this.
        s.parent->erase(s.index);
    }
}

// What is repeated depends on the node: an array item within its parent, otherwise a random item
// of a non-empty array, otherwise the text of a string. Other nodes, such as a number held by an
// object, stay unchanged and get no note.
void Mutator::Duplicate(MutatedDoc& m, const Site& s) {
    static const size_t kCopies[] = {1, 2, 10, 100, 1000};
    if (s.parent && s.parent->is_array()) {
        const size_t copies = kCopies[Below(std::size(kCopies))];
        // The item is copied first because s.node points into the very array that the insert is
        // about to grow.
        const json item = *s.node;
        // The copies are added to the original, not counted with it: item 1 of [a, b] with two
        // copies gives [a, b, b, b].
        s.parent->insert(s.parent->begin() + long(s.index), copies, item);
        m.notes.push_back("duplicate item " + std::to_string(s.index) + " x" +
                          std::to_string(copies));
    } else if (s.node->is_array() && !s.node->empty()) {
        const json item = (*s.node)[Below(s.node->size())];
        const size_t copies = kCopies[Below(std::size(kCopies))];
        s.node->insert(s.node->end(), copies, item);
        m.notes.push_back("append copies x" + std::to_string(copies));
    } else if (s.node->is_string()) {
        std::string text = s.node->get<std::string>();
        const size_t times = kCopies[Below(std::size(kCopies))];
        std::string out;
        // The size is checked before each append, so the result can pass a million bytes by part
        // of one copy. A text of 3000 bytes stops after 334 copies, at 1002000 bytes.
        for (size_t i = 0; i < times && out.size() < 1000000; ++i) out += text;
        *s.node = out;
        m.notes.push_back("string x" + std::to_string(times));
    }
}

// Builds the nesting as plain text and stores it as one raw placeholder, so even 100000 levels add
// no depth to the tree that Collect walks recursively.
void Mutator::Nest(MutatedDoc& m, const Site& s) {
    static const size_t kDepth[] = {2, 16, 200, 5000, 100000};
    const size_t depth = kDepth[Below(std::size(kDepth))];
    // The dump may contain placeholders from earlier edits. They now sit inside a newer raw text,
    // which Render handles by filling in the newest first.
    const std::string inner = s.node->dump();
    std::string text;
    // An object with a name is taken for a scene object and nested through children, so the result
    // keeps the shape of a scene. Other nodes are wrapped in bare arrays or objects.
    const bool sceneObject = s.node->is_object() && s.node->contains("name");
    if (sceneObject) {
        // A chain of objects, each the only child of the one before.
        std::string head = R"({"name": "Deep", "children": [)";
        // Each level costs the head plus the two closing characters "]}", so the text is built
        // without growing again.
        text.reserve(depth * (head.size() + 2) + inner.size());
        for (size_t i = 0; i < depth; ++i) text += head;
        text += inner;
        for (size_t i = 0; i < depth; ++i) text += "]}";
    } else {
        const bool arrays = Below(2) == 0;
        // Depth 2 around 5 gives [[5]] or {"a": {"a": 5}}. The closing loop must run equally often
        // to keep the text valid JSON.
        for (size_t i = 0; i < depth; ++i) text += arrays ? "[" : "{\"a\": ";
        text += inner;
        for (size_t i = 0; i < depth; ++i) text += arrays ? "]" : "}";
    }
    *s.node = m.Raw(std::move(text));
    m.notes.push_back(std::string("nest ") + (sceneObject ? "objects" : "values") + " depth " +
                      std::to_string(depth));
}

void Mutator::EdgeString(MutatedDoc& m, const Site& s) {
    static const char* const kStrings[] = {"",
                                           " ",
                                           "/",
                                           "//",
                                           "..",
                                           "../../../../etc/passwd",
                                           "#",
                                           "#ZZZZZZ",
                                           "#12345678901",
                                           "\n\n\n",
                                           "\t",
                                           "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80",
                                           "\xf0\x9f\x98\x80",
                                           "%s%s%n",
                                           "$ref",
                                           "null",
                                           "0",
                                           "-1",
                                           "1e400",
                                           "Canvas",
                                           "/Canvas",
                                           "/Canvas/Missing"};
    const std::string before = Where(*s.node);
    switch (Below(3)) {
        case 0:
            *s.node = kStrings[Below(std::size(kStrings))];
            break;
        // Lengths are powers of two, from 256 for a shift of 8 to 524288 for a shift of 19.
        case 1:
            *s.node = std::string(size_t(1) << (8 + Below(12)), 'W');
            break;  // one long word
        default: {
            // Many short words: line breaking and layout.
            std::string words;
            // Between 64 and 131072 words, again in powers of two.
            const size_t n = size_t(1) << (6 + Below(12));
            // Every seventh word, beginning with the first, is two three-byte UTF-8 characters, so
            // the text mixes character widths.
            for (size_t i = 0; i < n; ++i) words += i % 7 ? "ab " : "\xe6\x88\x90\xe8\xaf\xad ";
            *s.node = words;
        }
    }
    m.notes.push_back("string " + before + " -> " + Where(*s.node));
}

void Mutator::SwapReferences(MutatedDoc& m, const std::vector<Site>& sites) {
    std::vector<const Site*> refs;
    for (const Site& s : sites)
        if (IsReference(*s.node)) refs.push_back(&s);
    // With fewer than two references there is nothing to swap, so the draw is spent on changing a
    // type, preferably of a container.
    if (refs.size() < 2) return ChangeType(m, Pick(sites, IsContainer));
    // Both draws are independent and may give the same reference; the swap then changes nothing,
    // though a note is still written.
    const Site& a = *refs[Below(refs.size())];
    const Site& b = *refs[Below(refs.size())];
    // Built before the swap, so the note shows both references as they were.
    const std::string note = "swap " + Where(*a.node) + " <-> " + Where(*b.node);
    if (Below(2) == 0) {
        std::swap(*a.node, *b.node);  // the whole reference, key included
    } else {
        // Each key stays in place: {"$sprite": "A"} and {"$material": "B"} become {"$sprite": "B"}
        // and {"$material": "A"}, so a reference may name a resource of the wrong kind.
        std::swap(a.node->begin().value(), b.node->begin().value());  // only the targets
    }
    m.notes.push_back(note);
}

void Mutator::SwapTypes(MutatedDoc& m, const std::vector<Site>& sites) {
    std::vector<const Site*> typed;
    for (const Site& s : sites)
        if (s.node->is_object() && s.node->contains("type") && (*s.node)["type"].is_string())
            typed.push_back(&s);
    // Swapping needs two typed objects; with fewer, a node is deleted instead.
    if (typed.size() < 2) return Delete(m, Pick(sites, IsAny));
    json& a = (*typed[Below(typed.size())]->node)["type"];
    json& b = (*typed[Below(typed.size())]->node)["type"];
    // The note must come before the swap, because a and b refer to the live values in the tree.
    m.notes.push_back("swap types " + a.get<std::string>() + " <-> " + b.get<std::string>());
    // Only the type names trade places. Each object keeps its other members, so a type is given
    // fields that were written for another one.
    std::swap(a, b);
}

}  // namespace fuzz
