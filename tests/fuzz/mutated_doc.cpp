#include "tests/fuzz/mutated_doc.h"

namespace fuzz {
namespace {

std::string Placeholder(size_t i) {
    return "@@RAW" + std::to_string(i) + "@@";
}

}  // namespace

nlohmann::json MutatedDoc::Raw(std::string text) {
    raw.push_back(std::move(text));
    return Placeholder(raw.size() - 1);
}

std::string MutatedDoc::Render() const {
    std::string text = doc.dump(1);
    // A raw text may hold earlier placeholders (a nested copy of a mutated node), so the later
    // ones go in first.
    for (size_t i = raw.size(); i-- > 0;) {
        const std::string quoted = "\"" + Placeholder(i) + "\"";
        for (size_t at = text.find(quoted); at != std::string::npos;
             at = text.find(quoted, at + raw[i].size()))
            text.replace(at, quoted.size(), raw[i]);
    }
    return text;
}

nlohmann::json MutatedDoc::Save() const {
    return {{"doc", doc}, {"raw", raw}, {"notes", notes}};
}

MutatedDoc MutatedDoc::Load(const nlohmann::json& saved) {
    MutatedDoc m;
    m.doc = saved.at("doc");
    m.raw = saved.at("raw").get<std::vector<std::string>>();
    if (saved.contains("notes")) m.notes = saved["notes"].get<std::vector<std::string>>();
    return m;
}

}  // namespace fuzz
