#pragma once
// A mutated JSON document. Some mutations need text a JSON value cannot hold (1e400, a number
// of thirty digits, nesting thousands deep): the tree keeps a placeholder string for each and
// Render() puts the raw text in its place. Placeholders stay atomic while a finding is
// minimised, and the tree itself stays shallow, so the fuzzer never recurses deeply.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

struct MutatedDoc {
    nlohmann::json doc;
    std::vector<std::string> raw;    // placeholder i's text
    std::vector<std::string> notes;  // what each mutation did, for the findings' notes

    // A placeholder value for `text`; the value to put in the tree.
    nlohmann::json Raw(std::string text);
    // The file's text.
    std::string Render() const;

    // The form kept next to a finding, from which it can be minimised again.
    nlohmann::json Save() const;
    static MutatedDoc Load(const nlohmann::json& saved);
};

}  // namespace fuzz
