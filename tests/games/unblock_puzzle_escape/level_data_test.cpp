// The sliding-block level table: every property of its 1000 boards and suffixes, the telling
// entries, the suffix read as a shortest solution that really frees the bee, and the parse of a
// damaged table.

#include "games/unblock_puzzle_escape/level_data.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace {

using UnblockPuzzleEscape::LevelData;

const std::vector<std::string>& Levels() {
    return LevelData::levels();
}

struct Piece {
    char glyph;
    bool vertical;
    int length;
    int line;  // row of a horizontal piece, column of a vertical one
    int pos;   // column of a horizontal piece's left cell, row of a vertical one's top cell
    // Board index of the piece's k-th cell, counted from its left or top end. A vertical piece in
    // column 3 with its top in row 0 covers cells 0 * 6 + 3 = 3 and 1 * 6 + 3 = 9.
    int Cell(int k) const { return vertical ? (pos + k) * 6 + line : line * 6 + pos + k; }
};

// The board read as the game reads it: every cell not yet taken starts a piece of its glyph's
// shape, in reading order. nullopt when a run is not whole pieces.
std::optional<std::vector<Piece>> Pieces(std::string_view board) {
    // The order of this list matters: the suffix names a piece by its index here, so another scan
    // order would make every solution move the wrong pieces.
    std::vector<Piece> pieces;
    std::array<bool, 36> taken{};
    for (int c = 0; c < 36; ++c) {
        // The view must hold at least 36 cells, since its index operator does no range check.
        const char g = board[static_cast<size_t>(c)];
        // A cell already claimed is the rest of an earlier piece and must not start a new one.
        if (taken[static_cast<size_t>(c)] || g == '.') continue;
        const bool vertical = g == 'B' || g == 'C' || g == 'X';
        // 3 and C are three cells long, the other glyphs two. Glyphs are not validated here; the
        // table test has a separate property for that.
        const int length = g == '3' || g == 'C' ? 3 : 2;
        Piece p{g, vertical, length, vertical ? c % 6 : c / 6, vertical ? c / 6 : c % 6};
        // A piece may not cross the edge: a '2' in column 5 would need 5 + 2 = 7 columns. Without
        // this check its second cell would be taken from the start of the next row.
        if (p.pos + length > 6) return std::nullopt;
        for (int k = 0; k < length; ++k) {
            const auto cell = static_cast<size_t>(p.Cell(k));
            // Catches runs that do not divide evenly. In "222." the first two cells make a piece,
            // and the third starts another whose second cell is '.'.
            if (taken[cell] || board[cell] != g) return std::nullopt;
            taken[cell] = true;
        }
        pieces.push_back(p);
    }
    return pieces;
}

// The longest runs of `glyph` along rows (or down columns) must be multiples of `length`.
bool RunsAreWholePieces(std::string_view board, char glyph, bool downColumns, int length) {
    for (int line = 0; line < 6; ++line) {
        int run = 0;
        // k goes one past the last cell so that a run touching the edge is closed and measured
        // like any other.
        for (int k = 0; k <= 6; ++k) {
            const int cell = downColumns ? k * 6 + line : line * 6 + k;
            if (k < 6 && board[static_cast<size_t>(cell)] == glyph) {
                ++run;
                continue;
            }
            // A run of zero passes, so gaps cost nothing; for length 2 a run of four is two pieces
            // and a run of three fails.
            if (run % length) return false;
            run = 0;
        }
    }
    return true;
}

// Digits give 0 to 9 and a to y give 10 to 34. Cell 35 needs no digit: it is the bottom right
// corner, and every piece is at least two long, so none can have its first cell there.
int CellDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'y') return c - 'a' + 10;
    return -1;
}

// Covers 0 to 15, which is enough to number the 16 pieces a board may hold at most.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Plays the suffix as moves (piece in reading order, then the cell its top-left cell slides to
// along its axis through free cells); "" when they are legal and the last one, and only the
// last one, brings the bee to rows 4-5.
std::string Replay(const std::string& level) {
    const std::string_view board = LevelData::BoardPart(level);
    const std::string_view moves = LevelData::SuffixPart(level);
    std::optional<std::vector<Piece>> pieces = Pieces(board);
    if (!pieces) return "the board is not whole pieces";
    // A working copy of the board, kept in step with the piece list; the list says where pieces
    // are, this says which cells are free.
    std::string cells(board);
    // Takes whole pairs only and would pass over an odd last character; the even length is a
    // property of its own.
    for (size_t m = 0; m + 1 < moves.size(); m += 2) {
        const int piece = HexDigit(moves[m]), to = CellDigit(moves[m + 1]);
        const std::string move = "move " + std::to_string(m / 2 + 1);
        if (piece < 0 || static_cast<size_t>(piece) >= pieces->size() || to < 0)
            return move + " names no piece or cell";
        Piece& p = (*pieces)[static_cast<size_t>(piece)];
        // The coordinate along the piece's axis: a row for a vertical piece, a column for a
        // horizontal one. Cell 27 is row 4 or column 3.
        const int target = p.vertical ? to / 6 : to % 6;
        // Refuses a target off the piece's own line, a move of no distance, and one that would
        // push the far end over the edge.
        if ((p.vertical ? to % 6 : to / 6) != p.line || target == p.pos || target + p.length > 6)
            return move + " leaves the piece's line";
        // The piece is lifted off the board first, otherwise its own cells would count as blocking
        // it.
        for (int k = 0; k < p.length; ++k) cells[static_cast<size_t>(p.Cell(k))] = '.';
        const int step = target > p.pos ? 1 : -1;
        // A copy slides one cell at a time, so a piece cannot jump over another to a free target.
        // The real piece keeps its old position until the whole way is clear.
        for (Piece q = p; q.pos != target;) {
            q.pos += step;
            for (int k = 0; k < q.length; ++k)
                if (cells[static_cast<size_t>(q.Cell(k))] != '.') return move + " is blocked";
        }
        p.pos = target;
        for (int k = 0; k < p.length; ++k) cells[static_cast<size_t>(p.Cell(k))] = p.glyph;
        // The bee is two cells long, so a top cell in row 4 means it covers rows 4 and 5.
        const bool out = p.glyph == 'X' && p.pos == 4;
        // The bee must be out exactly on the last pair. If the last move leaves it inside, the
        // bare move number is returned, which is not empty and so still counts as a failure.
        if (out != (m + 2 == moves.size())) return move + (out ? " frees the bee early" : "");
    }
    // Cells 27 and 33 are column 3 in rows 4 and 5. This also catches a suffix without a single
    // pair, where the loop never ran.
    return cells.substr(27, 1) == "X" && cells.substr(33, 1) == "X" ? "" : "the bee stays in";
}

TEST(UnblockLevels, TheTableHoldsAThousandLevels) {
    // Created before the table is asked for, so an error logged by that call is counted.
    engine::LogCapture log;
    ASSERT_EQ(Levels().size(), LevelData::kLevelCount);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

// One row per property of a single level; each is checked on all 1000.
TEST(UnblockLevels, EveryLevelHasEveryPropertyOfTheTable) {
    const struct {
        const char* property;
        std::function<bool(const std::string&)> holds;
    } properties[] = {
        {"a 36-cell board, '|', a suffix",
         [](const std::string& l) {
             // The bar must be at index 36, right after the last cell, and must be the only one.
             return l.find('|') == 36 && l.find('|', 37) == std::string::npos;
         }},
        {"cells are . 2 3 B C X",
         [](const std::string& l) {
             return LevelData::BoardPart(l).find_first_not_of(".23BCX") == std::string::npos;
         }},
        {"runs are whole pieces",
         [](const std::string& l) {
             const std::string_view b = LevelData::BoardPart(l);
             return RunsAreWholePieces(b, '2', false, 2) && RunsAreWholePieces(b, '3', false, 3) &&
                    RunsAreWholePieces(b, 'B', true, 2) && RunsAreWholePieces(b, 'C', true, 3) &&
                    RunsAreWholePieces(b, 'X', true, 2);
         }},
        {"one bee, two cells in column 3, above rows 4-5",
         [](const std::string& l) {
             const std::string_view b = LevelData::BoardPart(l);
             std::vector<size_t> bee;
             for (size_t i = 0; i < 36; ++i)
                 if (b[i] == 'X') bee.push_back(i);
             // The size is tested first, so the two indexes that follow are valid. Six cells
             // further on is the same column one row down, and a top row of at most 3 means the
             // puzzle does not start solved.
             return bee.size() == 2 && bee[0] % 6 == 3 && bee[1] == bee[0] + 6 && bee[0] / 6 <= 3;
         }},
        {"6 to 16 pieces",
         [](const std::string& l) {
             const auto p = Pieces(LevelData::BoardPart(l));
             return p && p->size() >= 6 && p->size() <= 16;
         }},
        {"an even suffix of 6 to 78",
         [](const std::string& l) {
             const size_t n = LevelData::SuffixPart(l).size();
             // Two characters make a move, so solutions run from 3 to 39 moves.
             return n % 2 == 0 && n >= 6 && n <= 78;
         }},
        {"pairs of a piece below the count and a cell 0-9a-y",
         [](const std::string& l) {
             const auto p = Pieces(LevelData::BoardPart(l));
             const std::string_view s = LevelData::SuffixPart(l);
             // An unreadable board skips the loop and is refused by the final return.
             for (size_t i = 0; p && i + 1 < s.size(); i += 2) {
                 const int piece = HexDigit(s[i]);
                 if (piece < 0 || static_cast<size_t>(piece) >= p->size() ||
                     CellDigit(s[i + 1]) < 0)
                     return false;
             }
             return p.has_value();
         }},
        {"the last pair ends in r", [](const std::string& l) { return l.back() == 'r'; }},
        {"the suffix solves the board", [](const std::string& l) { return Replay(l).empty(); }},
    };
    const std::vector<std::string>& levels = Levels();
    ASSERT_EQ(levels.size(), 1000u);
    for (const auto& p : properties) {
        int failures = 0;
        // Stops after five failures per property, so one broken rule does not print a thousand
        // lines.
        for (size_t n = 0; n < levels.size() && failures < 5; ++n) {
            if (p.holds(levels[n])) continue;
            ++failures;
            // Levels are numbered from 1 in the message. For the solution property the replay is
            // run again to add its reason.
            ADD_FAILURE() << "level " << n + 1 << " lacks: " << p.property << " (" << levels[n]
                          << (p.property == std::string("the suffix solves the board")
                                  ? ": " + Replay(levels[n])
                                  : std::string())
                          << ")";
        }
    }
}

TEST(UnblockLevels, AcrossTheTableRowsLengthsAndRepeatsAreAsGiven) {
    const std::vector<std::string>& levels = Levels();
    ASSERT_EQ(levels.size(), 1000u);
    std::map<size_t, int> beeRows;
    // The first X in reading order is the bee's top cell, so dividing its index by 6 gives its
    // row. The four expected counts add up to 1000.
    for (const std::string& l : levels) ++beeRows[l.find('X') / 6];
    EXPECT_EQ(beeRows, (std::map<size_t, int>{{0, 557}, {1, 208}, {2, 167}, {3, 68}}));

    // Suffix lengths may stay equal from one level to the next but never fall, so the table is
    // ordered by solution length.
    for (size_t n = 1; n < levels.size(); ++n)
        EXPECT_LE(LevelData::SuffixPart(levels[n - 1]).size(),
                  LevelData::SuffixPart(levels[n]).size())
            << "level " << n + 1 << " has a shorter suffix than level " << n;
    for (size_t n : {0, 1, 2}) EXPECT_EQ(LevelData::SuffixPart(levels[n]).size(), 6u);
    EXPECT_EQ(LevelData::SuffixPart(levels[999]).size(), 78u);

    // Index 566 is level 567: the two known repeats are levels 567 and 573, and levels 580 and
    // 588.
    EXPECT_EQ(levels[566], levels[572]);
    EXPECT_EQ(levels[579], levels[587]);
    std::map<std::string, std::vector<size_t>> seen;
    for (size_t n = 0; n < levels.size(); ++n) seen[levels[n]].push_back(n + 1);
    for (const auto& [level, at] : seen) {
        if (at.size() == 1) continue;
        // Any other repeat fails, and so would a third copy of a known one, since the whole list
        // of level numbers is compared.
        EXPECT_TRUE(at == (std::vector<size_t>{567, 573}) || at == (std::vector<size_t>{580, 588}))
            << level << " repeats at level " << at[0] << " and " << at[1];
    }
}

TEST(UnblockLevels, TheTellingLevelsAreAsGiven) {
    const std::vector<std::string>& levels = Levels();
    ASSERT_EQ(levels.size(), 1000u);
    // The suffix reads as three moves: piece 3 from cell 14 to d = 13, piece 5 from 27 to s = 28,
    // then the bee, piece 1, down to r = 27. The first two clear cells 15 and 27 in the bee's
    // column.
    EXPECT_EQ(levels[0], "22.X.....X22..22...C.....C.22..C....|3d5s1r");
    EXPECT_EQ(levels[1], "...X.C.B.X.C.B...C.333..B.....B..22.|3i5v0r");
    EXPECT_EQ(levels[2], "...X.B.22X.B......CB..22CB....C333..|3c6u0r");
    EXPECT_EQ(levels[3], "333XCC...XCCC...CCC..22.C..333...333|465j6o7u1r");
    EXPECT_EQ(levels[4], "BC....BC....BC.333B22X22..BX.B..B22B|2o4i7k9v5r");
    EXPECT_EQ(levels[999],
              "B.333BB.CX.B..CX2222C..B.B333B.B22..|0610435f7h9rax3k5d4911005c389q7n2b13326l38122"
              "57h9r3k5d0610435f388d9o7t5g6mav4r");
    // Level 1 laid out.
    const std::string_view board = LevelData::BoardPart(levels[0]);
    // These rows are views into the table's own string, so nothing is copied.
    const std::vector<std::string_view> rows = {board.substr(0, 6),  board.substr(6, 6),
                                                board.substr(12, 6), board.substr(18, 6),
                                                board.substr(24, 6), board.substr(30, 6)};
    EXPECT_EQ(rows, (std::vector<std::string_view>{"22.X..", "...X22", "..22..", ".C....", ".C.22.",
                                                   ".C...."}));
}

TEST(UnblockLevels, TheSplitAtTheBarGivesBoardAndSuffix) {
    // The first bar splits, so "a|b|c" keeps "b|c" as its suffix. Without a bar the whole text is
    // the board and the suffix is empty.
    const struct {
        std::string_view level, board, suffix;
    } cases[] = {
        {"22.X.....X22..22...C.....C.22..C....|3d5s1r", "22.X.....X22..22...C.....C.22..C....",
         "3d5s1r"},
        {"board|", "board", ""},
        {"|3d", "", "3d"},
        {"no bar", "no bar", ""},
        {"a|b|c", "a", "b|c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelData::BoardPart(c.level), c.board) << c.level;
        EXPECT_EQ(LevelData::SuffixPart(c.level), c.suffix) << c.level;
    }
}

// A damaged table is refused whole with one line naming where; a sound one reads, comments,
// blank lines and Windows line ends allowed.
TEST(UnblockLevels, ADamagedTableIsOneErrorAndNoLevels) {
    const std::string good = "22.X.....X22..22...C.....C.22..C....|3d5s1r";
    const std::string good2 = "...X.C.B.X.C.B...C.333..B.....B..22.|3i5v0r";
    std::vector<std::string> out;
    std::string error;
    // The first line ends in a carriage return and a line feed; the comparison below shows that
    // the carriage return is not kept in the level.
    ASSERT_TRUE(LevelData::Parse("# levels\n\n" + good + "\r\n" + good2 + "\n", 2, out, error))
        << error;
    EXPECT_EQ(out, (std::vector<std::string>{good, good2}));

    // Most cases damage one of the two good lines: 36 characters drop the bar, dropping the first
    // leaves 35 cells, and 37 keep the bar but leave an empty suffix, which is refused like an odd
    // one.
    const struct {
        // A std::string, not a C string, because one case holds a zero byte in its board; that
        // case gives its length of 44 so the text is not cut short there.
        std::string text;
        std::string why;
    } cases[] = {
        {good + "\n" + good.substr(0, 36) + "\n", "line 2: no '|'"},
        {good + "\n" + good.substr(1) + "\n", "line 2: the board has 35 cells"},
        {"22.X.....X22..22...C.....C.22..C...Q|3d5s1r\n" + good2, "line 1: the board holds 'Q'"},
        {good + "\n" + good2 + "1", "line 2: the suffix is not pairs"},
        {good2 + "\n" + good.substr(0, 37), "line 2: the suffix is not pairs"},
        {"22.X.....X22..22...C.....C.22..C....|3dgs1r\n" + good2, "the suffix pair 'gs'"},
        {"22.X.....X22..22...C.....C.22..C....|3d5z1r\n" + good2, "the suffix pair '5z'"},
        {good + "\n", "1 levels, not 2"},
        {good + "\n" + good2 + "\n" + good + "\n", "line 3: more than 2 levels"},
        {"", "0 levels, not 2"},
        {std::string("22.X.....X22..22...C.\0...C.22..C....|3d5s1r\n", 44) + good2,
         "the board holds '\\x00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts with an old entry, so the test shows that a refusal empties the list and does not
        // merely leave it alone.
        out = {"stale"};
        error.clear();
        EXPECT_FALSE(LevelData::Parse(c.text, 2, out, error));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
