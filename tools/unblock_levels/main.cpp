// unblock_levels: writes the sliding-block game's 1000-level table.
//
//   unblock_levels --out FILE [--seed N] [--components N]   generate the table
//   unblock_levels --check FILE                               verify every level of a table
//
// A level is a 6 x 6 board (36 cells, row by row), "|", and its solution: one pair per move,
// the piece (hexadecimal, pieces numbered in the order the board's row-by-row reading meets
// their first cell) and the cell its top-left cell slides to (0-9 then a-y, row * 6 + column).
// A move slides one piece any number of free cells along its own axis. A level is solved when
// the bee (the vertical "X" piece in column 3) reaches rows 4-5, the bottom exit; its last move
// is always the bee's arrival, at cell 27 ("r"). Every solution written is a shortest one.
//
// Boards come from random layouts: the tool walks the whole set of positions reachable from a
// layout, measures every position's distance to a solved one from the solved ones outwards, and
// takes from each such set one of its hardest positions for the bee row it wants. The levels
// are then ordered by solution length. Levels 1 to 5 and 1000, and the two repeated levels
// (573 repeats 567, 588 repeats 580), are fixed. Same seed, same table, on every machine.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kSize = 6;
constexpr int kCells = kSize * kSize;
constexpr int kBeeColumn = 3;
constexpr int kExitRow = 4;
constexpr int kMaxPieces = 16;
constexpr int kLevelCount = 1000;
constexpr const char* kCellDigits = "0123456789abcdefghijklmnopqrstuvwxy";
constexpr const char* kHex = "0123456789abcdef";

// Fixed entries and how many boards have the bee at each starting row.
const std::vector<std::pair<int, std::string>> kFixed = {
    {1, "22.X.....X22..22...C.....C.22..C....|3d5s1r"},
    {2, "...X.C.B.X.C.B...C.333..B.....B..22.|3i5v0r"},
    {3, "...X.B.22X.B......CB..22CB....C333..|3c6u0r"},
    {4, "333XCC...XCCC...CCC..22.C..333...333|465j6o7u1r"},
    {5, "BC....BC....BC.333B22X22..BX.B..B22B|2o4i7k9v5r"},
    {1000,
     "B.333BB.CX.B..CX2222C..B.B333B.B22..|0610435f7h9rax3k5d4911005c389q7n2b13326l3812257h9r3k5d"
     "0610435f388d9o7t5g6mav4r"},
};
constexpr std::array<int, 4> kBeeRowCounts = {557, 208, 167, 68};
const std::vector<std::pair<int, int>> kRepeats = {{567, 573}, {580, 588}};

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Rng {
    uint64_t s;
    int Below(int n) { return static_cast<int>(SplitMix(s) % static_cast<uint64_t>(n)); }
};

struct Piece {
    char glyph;
    bool vertical;
    int length;
    int line;  // the row of a horizontal piece, the column of a vertical one
};

// A layout: the pieces, and each one's position along its axis packed 4 bits a piece.
struct Layout {
    std::vector<Piece> pieces;
    int bee = -1;
};

int PosOf(uint64_t state, int i) {
    return static_cast<int>((state >> (4 * i)) & 0xF);
}

uint64_t WithPos(uint64_t state, int i, int pos) {
    return (state & ~(0xFull << (4 * i))) | (static_cast<uint64_t>(pos) << (4 * i));
}

int Cell(const Piece& p, int pos, int k) {
    return p.vertical ? (pos + k) * kSize + p.line : p.line * kSize + pos + k;
}

uint64_t Occupied(const Layout& l, uint64_t state) {
    uint64_t mask = 0;
    for (size_t i = 0; i < l.pieces.size(); ++i)
        for (int k = 0; k < l.pieces[i].length; ++k)
            mask |= 1ull << Cell(l.pieces[i], PosOf(state, static_cast<int>(i)), k);
    return mask;
}

bool Solved(const Layout& l, uint64_t state) {
    return PosOf(state, l.bee) == kExitRow;
}

// Calls f(piece, newPos, nextState) for every move from `state`.
template <class F>
void ForEachMove(const Layout& l, uint64_t state, F&& f) {
    const uint64_t occ = Occupied(l, state);
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        const Piece& p = l.pieces[i];
        const int pos = PosOf(state, static_cast<int>(i));
        for (int to = pos - 1; to >= 0 && !(occ >> Cell(p, to, 0) & 1); --to)
            f(static_cast<int>(i), to, WithPos(state, static_cast<int>(i), to));
        for (int to = pos + 1;
             to + p.length <= kSize && !(occ >> Cell(p, to, p.length - 1 + 0) & 1); ++to)
            f(static_cast<int>(i), to, WithPos(state, static_cast<int>(i), to));
    }
}

std::string BoardText(const Layout& l, uint64_t state) {
    std::string b(kCells, '.');
    for (size_t i = 0; i < l.pieces.size(); ++i)
        for (int k = 0; k < l.pieces[i].length; ++k)
            b[Cell(l.pieces[i], PosOf(state, static_cast<int>(i)), k)] = l.pieces[i].glyph;
    return b;
}

// Reads a board the way the game does: each cell not yet taken starts a piece of its glyph's
// shape, so "2222" in a row is two pieces. Pieces come out in reading order.
std::optional<std::pair<Layout, uint64_t>> ParseBoard(const std::string& b, std::string& why) {
    if (b.size() != kCells) {
        why = "board is not 36 cells";
        return std::nullopt;
    }
    Layout l;
    uint64_t state = 0;
    std::array<bool, kCells> taken{};
    for (int c = 0; c < kCells; ++c) {
        if (taken[c] || b[c] == '.') continue;
        Piece p{b[c], false, 0, 0};
        switch (b[c]) {
            case '2':
                p.length = 2;
                break;
            case '3':
                p.length = 3;
                break;
            case 'B':
            case 'X':
                p = {b[c], true, 2, 0};
                break;
            case 'C':
                p = {b[c], true, 3, 0};
                break;
            default:
                why = std::string("unknown cell '") + b[c] + "'";
                return std::nullopt;
        }
        const int row = c / kSize, col = c % kSize;
        p.line = p.vertical ? col : row;
        const int pos = p.vertical ? row : col;
        for (int k = 0; k < p.length; ++k) {
            const int cell = Cell(p, pos, k);
            if (pos + k >= kSize || taken[cell] || b[cell] != p.glyph) {
                why = "a run of '" + std::string(1, p.glyph) + "' is not whole pieces";
                return std::nullopt;
            }
            taken[cell] = true;
        }
        if (l.pieces.size() == kMaxPieces) {
            why = "more than 16 pieces";
            return std::nullopt;
        }
        if (p.glyph == 'X') {
            if (l.bee >= 0 || p.line != kBeeColumn) {
                why = "the bee is not one piece in column 3";
                return std::nullopt;
            }
            l.bee = static_cast<int>(l.pieces.size());
        }
        state = WithPos(state, static_cast<int>(l.pieces.size()), pos);
        l.pieces.push_back(p);
    }
    if (l.bee < 0) {
        why = "no bee";
        return std::nullopt;
    }
    return std::make_pair(l, state);
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'y') return c - 'a' + 10;
    return -1;
}

// Shortest number of moves from `start` to a solved position (-1 when there is none).
int ShortestSolution(const Layout& l, uint64_t start) {
    if (Solved(l, start)) return 0;
    std::unordered_map<uint64_t, int> dist{{start, 0}};
    std::vector<uint64_t> frontier{start};
    for (int d = 1; !frontier.empty(); ++d) {
        std::vector<uint64_t> next;
        bool found = false;
        for (uint64_t s : frontier) {
            ForEachMove(l, s, [&](int, int, uint64_t n) {
                if (dist.emplace(n, d).second) {
                    if (Solved(l, n)) found = true;
                    next.push_back(n);
                }
            });
            if (found) return d;
        }
        frontier.swap(next);
    }
    return -1;
}

// The reachable set of one layout with each position's distance to the nearest solved one.
struct Component {
    std::vector<uint64_t> states;
    std::unordered_map<uint64_t, int> index;
    std::vector<int> dist;  // -1 where no solution exists
};

bool Explore(const Layout& l, uint64_t start, size_t limit, Component& c) {
    c.states.assign(1, start);
    c.index.clear();
    c.index.emplace(start, 0);
    for (size_t i = 0; i < c.states.size(); ++i) {
        ForEachMove(l, c.states[i], [&](int, int, uint64_t n) {
            if (c.index.emplace(n, static_cast<int>(c.states.size())).second) c.states.push_back(n);
        });
        if (c.states.size() > limit) return false;
    }
    c.dist.assign(c.states.size(), -1);
    std::vector<int> queue;
    for (size_t i = 0; i < c.states.size(); ++i)
        if (Solved(l, c.states[i])) {
            c.dist[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int at = queue[q];
        ForEachMove(l, c.states[static_cast<size_t>(at)], [&](int, int, uint64_t n) {
            const int j = c.index.at(n);
            if (c.dist[static_cast<size_t>(j)] < 0) {
                c.dist[static_cast<size_t>(j)] = c.dist[static_cast<size_t>(at)] + 1;
                queue.push_back(j);
            }
        });
    }
    return true;
}

// A level string for the position `start` of a component: the board re-read in reading order,
// and a shortest solution following the distances down, first such move in move order.
std::string LevelText(const Layout& l, const Component& c, uint64_t start) {
    std::string why;
    const std::string board = BoardText(l, start);
    const auto parsed = ParseBoard(board, why);
    // The re-read board numbers the pieces in reading order; map ours onto it by first cell.
    std::vector<int> number(l.pieces.size());
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        const int first = Cell(l.pieces[i], PosOf(start, static_cast<int>(i)), 0);
        for (size_t j = 0; j < parsed->first.pieces.size(); ++j)
            if (Cell(parsed->first.pieces[j], PosOf(parsed->second, static_cast<int>(j)), 0) ==
                first)
                number[i] = static_cast<int>(j);
    }
    std::string moves;
    uint64_t s = start;
    int d = c.dist[static_cast<size_t>(c.index.at(s))];
    while (d > 0) {
        bool moved = false;
        ForEachMove(l, s, [&](int piece, int to, uint64_t n) {
            if (moved || c.dist[static_cast<size_t>(c.index.at(n))] != d - 1) return;
            moves += kHex[number[static_cast<size_t>(piece)]];
            moves += kCellDigits[Cell(l.pieces[static_cast<size_t>(piece)], to, 0)];
            s = n;
            moved = true;
        });
        --d;
    }
    return board + "|" + moves;
}

// Checks one level: the board reads, the moves are legal, end with the bee at the exit, and no
// shorter solution exists. Empty when all holds, else why not.
std::string CheckLevel(const std::string& level) {
    const size_t bar = level.find('|');
    if (bar == std::string::npos) return "no '|'";
    std::string why;
    const auto parsed = ParseBoard(level.substr(0, bar), why);
    if (!parsed) return why;
    const Layout& l = parsed->first;
    uint64_t s = parsed->second;
    const std::string moves = level.substr(bar + 1);
    if (moves.empty() || moves.size() % 2) return "moves are not pairs";
    for (size_t m = 0; m < moves.size(); m += 2) {
        const size_t hex = std::string(kHex).find(moves[m]);
        const int to = DigitValue(moves[m + 1]);
        if (hex == std::string::npos || hex >= l.pieces.size() || to < 0)
            return "move " + std::to_string(m / 2 + 1) + " is not a piece and a cell";
        bool legal = false;
        ForEachMove(l, s, [&](int piece, int pos, uint64_t n) {
            if (!legal && static_cast<size_t>(piece) == hex && Cell(l.pieces[hex], pos, 0) == to) {
                s = n;
                legal = true;
            }
        });
        if (!legal) return "move " + std::to_string(m / 2 + 1) + " is not a legal slide";
        if (Solved(l, s) && m + 2 != moves.size()) return "solved before the last move";
    }
    if (!Solved(l, s)) return "the moves do not bring the bee out";
    const int shortest = ShortestSolution(l, parsed->second);
    if (shortest != static_cast<int>(moves.size() / 2))
        return "a shortest solution has " + std::to_string(shortest) + " moves, not " +
               std::to_string(moves.size() / 2);
    return "";
}

// A random layout: the bee in column 3 above the exit, then `count` - 1 other pieces where they
// fit. Vertical pieces never stand in the bee's column below it, which could never be solved.
Layout RandomLayout(Rng& rng, int count, uint64_t& state) {
    Layout l;
    state = 0;
    uint64_t occ = 0;
    auto put = [&](const Piece& p, int pos) {
        state = WithPos(state, static_cast<int>(l.pieces.size()), pos);
        for (int k = 0; k < p.length; ++k) occ |= 1ull << Cell(p, pos, k);
        l.pieces.push_back(p);
    };
    const int beeRow = rng.Below(kExitRow);
    l.bee = 0;
    put({'X', true, 2, kBeeColumn}, beeRow);
    for (int tries = 0; static_cast<int>(l.pieces.size()) < count && tries < 400; ++tries) {
        const int kind = rng.Below(20);
        Piece p = kind < 8    ? Piece{'2', false, 2, 0}
                  : kind < 10 ? Piece{'3', false, 3, 0}
                  : kind < 17 ? Piece{'B', true, 2, 0}
                              : Piece{'C', true, 3, 0};
        p.line = rng.Below(kSize);
        const int pos = rng.Below(kSize - p.length + 1);
        if (p.vertical && p.line == kBeeColumn && pos > beeRow) continue;
        bool free = true;
        for (int k = 0; k < p.length; ++k) free = free && !(occ >> Cell(p, pos, k) & 1);
        if (free) put(p, pos);
    }
    return l;
}

struct Candidate {
    int length;
    int beeRow;
    std::string text;
};

int BeeRowOf(const std::string& level) {
    for (int c = 0; c < kCells; ++c)
        if (level[static_cast<size_t>(c)] == 'X') return c / kSize;
    return -1;
}

int MovesOf(const std::string& level) {
    return static_cast<int>((level.size() - level.find('|') - 1) / 2);
}

int Generate(const std::string& outPath, uint64_t seed, int components) {
    Rng rng{seed};
    std::map<int, std::string> fixedAt(kFixed.begin(), kFixed.end());
    std::set<std::string> boards;
    for (const auto& [n, text] : kFixed) boards.insert(text.substr(0, kCells));

    // Rows still wanted, counting the fixed levels and both copies of a repeated one (a repeat
    // is drawn as one candidate and weighs twice at the end, so leave room for it).
    std::array<int, 4> want = kBeeRowCounts;
    for (const auto& [n, text] : kFixed) --want[static_cast<size_t>(BeeRowOf(text))];

    std::vector<Candidate> pool;
    Component comp;
    for (int k = 0; k < components; ++k) {
        static constexpr int kCounts[] = {6,  7,  8,  9,  9,  10, 10, 11,
                                          11, 12, 12, 13, 13, 14, 15, 16};
        const int count = kCounts[rng.Below(static_cast<int>(std::size(kCounts)))];
        uint64_t start = 0;
        Layout l = RandomLayout(rng, count, start);
        if (static_cast<int>(l.pieces.size()) < 6) continue;
        if (!Explore(l, start, 150000, comp)) continue;
        // One level per component, for the bee row drawn from the rows still most wanted.
        int total = 0;
        for (int w : want) total += std::max(w, 1);
        int pick = rng.Below(total), row = 0;
        while (pick >= std::max(want[static_cast<size_t>(row)], 1))
            pick -= std::max(want[static_cast<size_t>(row++)], 1);
        int best = -1;
        for (size_t i = 0; i < comp.states.size(); ++i) {
            if (PosOf(comp.states[i], l.bee) != row) continue;
            if (best < 0 || comp.dist[i] > comp.dist[static_cast<size_t>(best)])
                best = static_cast<int>(i);
        }
        if (best < 0 || comp.dist[static_cast<size_t>(best)] < 5 ||
            comp.dist[static_cast<size_t>(best)] > 38)
            continue;
        const std::string text = LevelText(l, comp, comp.states[static_cast<size_t>(best)]);
        if (!boards.insert(text.substr(0, kCells)).second) continue;
        pool.push_back({MovesOf(text), row, text});
    }

    // Per row, the quota taken at ranks of length spread from the easiest to the hardest.
    const int slots =
        kLevelCount - static_cast<int>(kFixed.size()) - static_cast<int>(kRepeats.size());
    std::array<std::vector<const Candidate*>, 4> byRow;
    for (const Candidate& c : pool) byRow[static_cast<size_t>(c.beeRow)].push_back(&c);
    std::array<std::vector<const Candidate*>, 4> spare;
    std::vector<const Candidate*> chosen;
    // The repeated levels' rows are not known yet; they come out of row 0's quota, the largest.
    std::array<int, 4> quota = want;
    quota[0] -= static_cast<int>(kRepeats.size());
    int sum = 0;
    for (int q : quota) sum += q;
    if (sum != slots) {
        std::cerr << "unblock_levels: row quotas do not add up\n";
        return 1;
    }
    for (size_t r = 0; r < 4; ++r) {
        auto& v = byRow[r];
        std::stable_sort(v.begin(), v.end(), [](const Candidate* a, const Candidate* b) {
            return a->length < b->length;
        });
        const size_t q = static_cast<size_t>(quota[r]);
        if (v.size() < q) {
            std::cerr << "unblock_levels: only " << v.size() << " boards with the bee in row " << r
                      << ", " << q << " wanted; raise --components\n";
            return 1;
        }
        std::vector<bool> used(v.size());
        for (size_t i = 0; i < q; ++i) {
            // Ranks 1 - (1 - t)^3 of the way up: random layouts are mostly easy, so the picks
            // thin out among the easy boards and crowd among the hard ones.
            const double t = q == 1 ? 1.0 : static_cast<double>(i) / static_cast<double>(q - 1);
            size_t at = static_cast<size_t>((1 - (1 - t) * (1 - t) * (1 - t)) *
                                            static_cast<double>(v.size() - 1));
            // Crowded picks take the nearest free rank below, else above.
            size_t down = at;
            while (down > 0 && used[down]) --down;
            if (used[down]) {
                while (used[at]) ++at;
                down = at;
            }
            at = down;
            used[at] = true;
            chosen.push_back(v[at]);
        }
        for (size_t i = 0; i < v.size(); ++i)
            if (!used[i]) spare[r].push_back(v[i]);
    }

    // Levels 6 to 999 in order of length. A repeated level takes its row out of row 0's quota,
    // so its first copy must be a row-0 board, and the levels between its copies must be as
    // long as it is: swap boards of equal length, or spare boards in, until both hold.
    std::vector<std::string> table;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 400) {
            std::cerr << "unblock_levels: cannot place the repeated levels; raise --components\n";
            return 1;
        }
        std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate* a, const Candidate* b) {
            return a->length < b->length;
        });
        bool ok = true;
        for (size_t r = 0; r < kRepeats.size() && ok; ++r) {
            const size_t at = static_cast<size_t>(kRepeats[r].first - 6) - r;
            if (chosen[at]->beeRow == 0) continue;
            ok = false;
            auto same = std::find_if(chosen.begin(), chosen.end(), [&](const Candidate* c) {
                return c->length == chosen[at]->length && c->beeRow == 0;
            });
            if (same == chosen.end()) break;
            std::swap(*same, chosen[at]);
            ok = true;
        }
        if (!ok) {
            std::cerr << "unblock_levels: no row-0 board to repeat\n";
            return 1;
        }
        std::vector<const Candidate*> middle(chosen.begin(), chosen.end());
        for (const auto& [first, second] : kRepeats) {
            const Candidate* repeated = middle[static_cast<size_t>(first - 6)];
            middle.insert(middle.begin() + (second - 6), repeated);
        }
        for (const auto& [first, second] : kRepeats) {
            const int len = middle[static_cast<size_t>(first - 6)]->length;
            if (middle[static_cast<size_t>(second - 7)]->length == len) continue;
            ok = false;
            // The first longer board gives way to a spare one of the run's length and row.
            auto it = std::find_if(chosen.begin(), chosen.end(),
                                   [&](const Candidate* c) { return c->length > len; });
            auto& sp = spare[static_cast<size_t>((*it)->beeRow)];
            auto s = std::find_if(sp.begin(), sp.end(),
                                  [&](const Candidate* c) { return c->length == len; });
            if (s == sp.end()) {
                std::cerr << "unblock_levels: no spare board of " << len << " moves\n";
                return 1;
            }
            std::swap(*it, *s);
            break;
        }
        if (!ok) continue;
        for (int n = 1; n <= 5; ++n) table.push_back(fixedAt[n]);
        for (const Candidate* c : middle) table.push_back(c->text);
        table.push_back(fixedAt[kLevelCount]);
        break;
    }

    std::array<int, 4> rows{};
    for (const std::string& t : table) ++rows[static_cast<size_t>(BeeRowOf(t))];
    if (table.size() != kLevelCount || rows != kBeeRowCounts) {
        std::cerr << "unblock_levels: the table came out with " << table.size()
                  << " levels and bee rows " << rows[0] << "/" << rows[1] << "/" << rows[2] << "/"
                  << rows[3] << "; try another --seed\n";
        return 1;
    }
    std::ofstream out(outPath);
    out << "# The sliding-block levels, one a line: 36 cells row by row, '|', then a shortest\n"
           "# solution, one pair a move: piece (hex, in reading order) and the cell its top-left\n"
           "# cell slides to (0-9a-y). Written by tools/unblock_levels (seed "
        << seed << ", " << components << " layouts); do not edit by hand.\n";
    for (const std::string& t : table) out << t << "\n";
    if (!out) {
        std::cerr << "unblock_levels: cannot write " << outPath << "\n";
        return 1;
    }
    std::cerr << "unblock_levels: " << pool.size() << " candidates, wrote " << table.size()
              << " levels to " << outPath << "\n";
    return 0;
}

int Check(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "unblock_levels: cannot read " << path << "\n";
        return 1;
    }
    std::string line;
    int n = 0, bad = 0;
    std::map<int, int> lengths;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        ++n;
        const std::string why = CheckLevel(line);
        if (!why.empty()) {
            std::cerr << "level " << n << ": " << why << "\n";
            ++bad;
        }
        ++lengths[MovesOf(line)];
    }
    for (const auto& [len, count] : lengths) std::cerr << len << " moves: " << count << "\n";
    std::cerr << n << " levels, " << bad << " wrong\n";
    return bad == 0 && n == kLevelCount ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, check;
    uint64_t seed = 7;
    int components = 60000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--out" && more)
            out = argv[++i];
        else if (a == "--check" && more)
            check = argv[++i];
        else if (a == "--seed" && more)
            seed = std::stoull(argv[++i]);
        else if (a == "--components" && more)
            components = std::stoi(argv[++i]);
        else {
            std::cerr
                << "usage: unblock_levels --out FILE [--seed N] [--components N] | --check FILE\n";
            return 2;
        }
    }
    if (!check.empty()) return Check(check);
    if (out.empty()) {
        std::cerr
            << "usage: unblock_levels --out FILE [--seed N] [--components N] | --check FILE\n";
        return 2;
    }
    return Generate(out, seed, components);
}
