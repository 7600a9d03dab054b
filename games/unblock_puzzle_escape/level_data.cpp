/*
 * Splits the compiled-in text into level strings and checks each one before it is accepted.
 * levels() runs Parse once and keeps the result, Parse hands each line to Problem, and a single
 * bad line rejects the whole table. BoardPart and SuffixPart cut a level at its bar and return
 * views into the caller's string, which must outlive them.
 */
#include "games/unblock_puzzle_escape/level_data.h"

#include "engine/core/log.h"

namespace UnblockPuzzleEscape {

// levels.txt as written, from the source the build generates.
extern const char kLevelTableText[];

namespace {

bool IsPieceDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsCellDigit(char c) {
    // Covers 10 + 25 = 35 cells, with 'a' as 10 and 'y' as 34. The last cell, 35, cannot be the
    // top-left cell of a piece two or more cells long.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'y');
}

// Why `level` is not a level, or "" when it is one.
std::string Problem(std::string_view level) {
    const size_t bar = level.find('|');
    if (bar == std::string_view::npos) return "no '|' after the board";
    // The index of the first bar equals the number of characters before it, so it serves as the
    // board's length.
    if (bar != LevelData::kBoardCells)
        return "the board has " + std::to_string(bar) + " cells, not 36";
    for (char c : level.substr(0, bar))
        if (std::string_view(".23BCX").find(c) == std::string_view::npos)
            return "the board holds " + engine::Quoted(std::string_view(&c, 1));
    const std::string_view suffix = level.substr(bar + 1);
    if (suffix.empty() || suffix.size() % 2) return "the suffix is not pairs";
    for (size_t i = 0; i < suffix.size(); i += 2)
        if (!IsPieceDigit(suffix[i]) || !IsCellDigit(suffix[i + 1]))
            return "the suffix pair " + engine::Quoted(suffix.substr(i, 2)) + " is not a move";
    return "";
}

}  // namespace

bool LevelData::Parse(std::string_view text, size_t count, std::vector<std::string>& out,
                      std::string& error) {
    out.clear();
    size_t lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moves past the newline before any `continue` below, so the loop advances on skipped
        // lines too. A last line without a newline leaves the text empty and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // The count is tested before the line is added, so with `count` 2 the third level line is
        // an error, whatever it holds.
        std::string why =
            out.size() == count ? "more than " + std::to_string(count) + " levels" : Problem(line);
        if (!why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why + " in " + engine::Quoted(line);
            out.clear();
            return false;
        }
        out.emplace_back(line);
    }
    if (out.size() != count) {
        error = std::to_string(out.size()) + " levels, not " + std::to_string(count);
        out.clear();
        return false;
    }
    return true;
}

const std::vector<std::string>& LevelData::levels() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> parsed;
        std::string error;
        // The text must end in a zero byte, since its length is found that way when it becomes a
        // string_view. On failure Parse leaves `parsed` empty, and that empty table is kept for
        // the rest of the run.
        if (!Parse(kLevelTableText, kLevelCount, parsed, error))
            engine::Log::Error("the sliding-block level table is damaged: " + error +
                               "; no level can start");
        return parsed;
    }();
    return table;
}

std::string_view LevelData::BoardPart(std::string_view level) {
    return level.substr(0, level.find('|'));
}

std::string_view LevelData::SuffixPart(std::string_view level) {
    const size_t bar = level.find('|');
    // When the bar is the last character, bar + 1 equals the size, which substr accepts and
    // answers with an empty view.
    return bar == std::string_view::npos ? std::string_view() : level.substr(bar + 1);
}

}  // namespace UnblockPuzzleEscape
