// The idiom level table: every row's form, its fixed columns against an independent copy of the
// level list, and the rows that are given in full.

#include "games/guess_the_idiom/idiom_data.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace RavedOdoDaded;

// One level's expected values, placed in kLevels at index level - 1. The views point at string
// literals, which live as long as the program, so copying a Fixed is harmless. Candidates and
// explanation are absent because the first test checks those by form.
struct Fixed {
    std::string_view difficulty;
    std::string_view picture;
    std::string_view idiom;  // the answer without separators
};

// Difficulty, picture id and idiom of every level, in level order.
const std::vector<Fixed> kLevels = {
    {"简单", "001", "一刀两断"}, {"简单", "026", "十全十美"}, {"简单", "002", "一日千里"},
    {"简单", "027", "十万火急"}, {"简单", "004", "一目了然"}, {"一般", "066", "七手八脚"},
    {"简单", "030", "三头六臂"}, {"简单", "005", "一目十行"}, {"简单", "031", "口是心非"},
    {"简单", "033", "大同小异"}, {"简单", "038", "心灰意冷"}, {"困难", "035", "六亲不认"},
    {"简单", "008", "一见钟情"}, {"简单", "044", "水落石出"}, {"简单", "045", "火上浇油"},
    {"一般", "032", "大刀阔斧"}, {"简单", "049", "出口成章"}, {"简单", "051", "目不识丁"},
    {"简单", "062", "一言九鼎"}, {"困难", "056", "百无一失"}, {"简单", "052", "目瞪口呆"},
    {"简单", "063", "一知半解"}, {"简单", "053", "名落孙山"}, {"一般", "024", "入木三分"},
    {"简单", "054", "有勇无谋"}, {"简单", "055", "有备无患"}, {"简单", "061", "一五一十"},
    {"困难", "040", "支离破碎"}, {"简单", "065", "一诺千金"}, {"简单", "067", "九牛一毛"},
    {"简单", "069", "才高八斗"}, {"一般", "060", "杯弓蛇影"}, {"简单", "070", "五光十色"},
    {"简单", "006", "一帆风顺"}, {"简单", "007", "一心一意"}, {"困难", "034", "不二法门"},
    {"简单", "011", "一针见血"}, {"简单", "012", "一败涂地"}, {"简单", "015", "一网打尽"},
    {"一般", "042", "木已成舟"}, {"简单", "017", "一盘散沙"}, {"简单", "021", "七上八下"},
    {"简单", "022", "七嘴八舌"}, {"困难", "036", "切肤之痛"}, {"简单", "023", "人山人海"},
    {"简单", "071", "五花八门"}, {"简单", "073", "平分秋色"}, {"一般", "025", "力不从心"},
    {"简单", "074", "百依百顺"}, {"简单", "075", "伯仲之间"}, {"困难", "029", "三缄其口"},
    {"简单", "077", "狗急跳墙"}, {"简单", "079", "雨后春笋"}, {"一般", "016", "一模一样"},
    {"简单", "081", "垂涎三尺"}, {"简单", "082", "美中不足"}, {"困难", "037", "反目成仇"},
    {"简单", "083", "迫在眉睫"}, {"简单", "084", "风烛残年"}, {"一般", "028", "三长两短"},
    {"简单", "085", "笑里藏刀"}, {"简单", "088", "画蛇添足"}, {"困难", "041", "日落西山"},
    {"简单", "089", "万无一失"}, {"简单", "091", "隔墙有耳"}, {"一般", "087", "脱口而出"},
    {"简单", "092", "寿比南山"}, {"简单", "094", "对牛弹琴"}, {"困难", "046", "以怨报德"},
    {"简单", "095", "漏网之鱼"}, {"简单", "096", "熟能生巧"}, {"一般", "129", "物以类聚"},
    {"简单", "097", "积少成多"}, {"简单", "098", "螳臂挡车"}, {"困难", "047", "以管窥天"},
    {"简单", "099", "点石成金"}, {"简单", "104", "十拿九稳"}, {"一般", "093", "寿终正寝"},
    {"简单", "106", "少年老成"}, {"简单", "110", "左右逢源"}, {"困难", "048", "以貌取人"},
    {"简单", "111", "平步青云"}, {"简单", "112", "空中楼阁"}, {"一般", "019", "一举两得"},
    {"简单", "113", "旁观者清"}, {"简单", "115", "顺水推舟"}, {"困难", "058", "沉默是金"},
    {"简单", "119", "瞒天过海"}, {"简单", "125", "心直口快"}, {"一般", "003", "一丘之貉"},
    {"简单", "126", "出人头地"}, {"简单", "127", "四海为家"}, {"困难", "059", "见异思迁"},
    {"简单", "128", "目中无人"}, {"简单", "131", "因小失大"}, {"一般", "014", "一叶知秋"},
    {"简单", "133", "沧海一粟"}, {"简单", "135", "祸不单行"}, {"困难", "064", "一鸣惊人"},
    {"简单", "137", "声东击西"}, {"简单", "140", "听天由命"}, {"一般", "020", "一掷千金"},
    {"简单", "141", "一手遮天"}, {"简单", "144", "人去楼空"}, {"困难", "068", "九死一生"},
    {"简单", "145", "口蜜腹剑"}, {"简单", "146", "山穷水尽"}, {"一般", "039", "心花怒放"},
    {"简单", "147", "心旷神怡"}, {"简单", "149", "打草惊蛇"}, {"困难", "076", "夜以继日"},
    {"简单", "150", "本末倒置"}, {"简单", "152", "海底捞月"}, {"一般", "043", "比比皆是"},
    {"简单", "153", "草木皆兵"}, {"简单", "156", "落井下石"}, {"困难", "078", "花天酒地"},
    {"简单", "157", "学富五车"}, {"简单", "159", "鸡犬升天"}, {"一般", "050", "四分五裂"},
    {"简单", "161", "一贫如洗"}, {"简单", "162", "一触即发"}, {"困难", "086", "酒池肉林"},
    {"简单", "163", "十室九空"}, {"简单", "164", "口若悬河"}, {"一般", "057", "妙语如珠"},
    {"简单", "165", "大海捞针"}, {"简单", "166", "不翼而飞"}, {"困难", "101", "一语道破"},
    {"简单", "167", "心血来潮"}, {"简单", "168", "毛骨悚然"}, {"一般", "072", "心心相印"},
    {"简单", "170", "四面八方"}, {"简单", "171", "乳臭未干"},
};

// Code points of UTF-8 text; an empty result for text that is not valid UTF-8.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        // Plain char may be signed, which would make a byte such as 0xE4 negative and spoil the
        // comparison and the shifts below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length of the sequence. 0xE4, which starts 一, shifted
        // right by 4 is 0xE, so 3 bytes. A continuation byte in this place matches no pattern and
        // gives 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Rejects a bad lead byte and a sequence cut off by the end of the text, before the loop
        // below reads past it. Everything decoded so far is dropped, so bad text and empty text
        // give the same result.
        if (length == 0 || i + length > text.size()) return {};
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // For 一, bytes E4 B8 80, that leaves 4; adding six bits at a time gives 0x138 and then
        // 0x4E00.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return {};
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

bool IsIdeograph(char32_t c) {
    // The basic block of CJK ideographs. Punctuation such as 。 (U+3002) and the full-width comma
    // (U+FF0C) lies outside it, so a stray mark in a character list is caught.
    return c >= 0x4E00 && c <= 0x9FFF;
}

// Whether every element of `part` occurs in `whole`, in order, gaps allowed.
bool InOrder(const std::vector<char32_t>& part, const std::vector<char32_t>& whole) {
    // `found` counts the elements matched so far and takes the earliest match each time, which is
    // enough to decide the question. Looking for 1, 2 in 2, 1, 3, 2 matches the second and the
    // last element. An empty `part` counts as found.
    size_t found = 0;
    for (char32_t c : whole)
        if (found < part.size() && c == part[found]) ++found;
    return found == part.size();
}

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one empty part, so a
// doubled or trailing comma changes the count that ExpectCharacterList checks. Cutting at the
// comma byte cannot split a character, since the bytes of longer UTF-8 sequences are all 0x80 or
// above.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The position is found in the loop condition, and the next search starts one past it; the
    // piece after the last comma is added after the loop.
    for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        parts.emplace_back(text.substr(start, comma - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// A list of single ideographs joined by "," with nothing else in it.
void ExpectCharacterList(std::string_view column, size_t count, const std::string& what) {
    const std::vector<std::string> parts = Split(column);
    // A failed ASSERT leaves this helper only, so the calling test goes on to the next column and
    // reports its problems as well.
    ASSERT_EQ(parts.size(), count) << what << ": " << column;
    for (const std::string& part : parts) {
        const std::vector<char32_t> cps = CodePoints(part);
        // The length is tested first, so cps[0] is not read for an empty or undecodable part.
        EXPECT_TRUE(cps.size() == 1 && IsIdeograph(cps[0]))
            << what << ": '" << part << "' is not one character in " << column;
    }
}

TEST(IdiomDataTest, EveryRowHasItsFixedColumnsAndTheFormOfTheOthers) {
    const auto list = IdiomData::getIdiomList();
    // Both lists are indexed together below, so the test stops if their lengths differ.
    ASSERT_EQ(list.size(), kLevels.size());
    std::map<std::string_view, int> labels;
    std::set<std::string_view> pictures;
    for (size_t i = 0; i < list.size(); ++i) {
        const IdiomRow& row = list[i];
        const Fixed& fixed = kLevels[i];
        const std::string level = "level " + std::to_string(i + 1);
        EXPECT_EQ(row[kDifficulty], fixed.difficulty) << level;
        EXPECT_EQ(row[kPicture], fixed.picture) << level;
        ++labels[row[kDifficulty]];

        const std::string_view id = row[kPicture];
        // Exactly three digits, which also makes the string comparison below agree with the order
        // of the numbers.
        EXPECT_TRUE(id.size() == 3 && id.find_first_not_of("0123456789") == std::string_view::npos)
            << level << ": " << id;
        EXPECT_TRUE(id >= "001" && id <= "171") << level << ": " << id;
        // insert reports false when the id is already in the set, so two levels sharing a picture
        // fail at the second one.
        EXPECT_TRUE(pictures.insert(id).second) << level << ": picture " << id << " again";

        ExpectCharacterList(row[kCandidates], 20, level + " candidates");
        ExpectCharacterList(row[kAnswer], 4, level + " answer");
        std::string answer;
        // Drops the separators: "一,刀,两,断" becomes 一刀两断, the form used in kLevels.
        for (const std::string& c : Split(row[kAnswer])) answer += c;
        EXPECT_EQ(answer, fixed.idiom) << level;

        const std::string_view hint = row[kExplanation];
        EXPECT_FALSE(hint.empty()) << level;
        // The check above rules out an empty hint, so no code points here can only mean bad UTF-8.
        EXPECT_FALSE(CodePoints(hint).empty()) << level << ": not UTF-8";
        EXPECT_EQ(hint.find(answer), std::string_view::npos) << level << " gives the answer away";
        // Not even spread out: the answer's characters do not occur in order in the hint.
        EXPECT_FALSE(InOrder(CodePoints(answer), CodePoints(hint))) << level << ": " << hint;
    }
    // The three counts add up to 134, so a row with any other label would show as an extra entry.
    EXPECT_EQ(labels, (std::map<std::string_view, int>{{"简单", 95}, {"一般", 20}, {"困难", 19}}));
}

TEST(IdiomDataTest, RowsGivenInFullAreCopiedExactly) {
    struct Given {
        int level;
        IdiomRow row;
    };
    // These rows are compared whole, including the candidates and the explanation, which the test
    // above checks for form alone. Levels 1, 2, 6, 12 and 134 are those whose grids
    // game_manager_test.cpp spells out; 7 and 13 supply the characters that fill up 6 and 12.
    const Given given[] = {
        {1,
         {"简单", "001", "剑,切,割,分,炳,把,快,斩,乱,麻,借,杀,人,宝,不,老,双,面,三,砍",
          "一,刀,两,断", "比喻断绝关系。形容行事干脆爽快。"}},
        {2,
         {"简单", "026", "完,成,型,字,多,少,和,平,爱,花,好,月,圆,不,胜,收,双,喜,临,门",
          "十,全,十,美", "比喻圆满美好毫无缺陷的境界。"}},
        {6,
         {"一般", "066", "急,躁,焦,虑,挥,腿,嘴,报,以,谊,意,舌,妖,魔,鬼,怪,上,下,领,要",
          "七,手,八,脚", "形容人多动作纷乱又没条理。"}},
        {7,
         {"简单", "030", "多,怪,物,手,佛,祖,妖,魔,鬼,神,通,广,大,牛,蛇,闻,起,舞,啼,异",
          "三,头,六,臂", "比喻人神通广大,力强可畏。"}},
        {12,
         {"困难", "035", "兄,弟,子,女,孝,顺,骨,肉,至,远,近,邻,至,亲,好,友,不,通,人,情",
          "六,亲,不,认", "形容不留情面或不讲情义。"}},
        {13,
         {"简单", "008", "射,开,心,胆,略,斑,倾,轻,箭,爱,字,中,穿,比,思,眼,睛,看,清,二",
          "一,见,钟,情", "喻男女双方第一次见面便互相喜爱"}},
        {134,
         {"简单", "171", "酪,烟,熏,洞,发,酵,满,春,风,拂,袖,而,去,黄,口,孺,年,幼,无,知",
          "乳,臭,未,干", "比喻年幼无知。"}},
    };
    for (const Given& g : given) {
        // Levels count from 1 and the list from 0, hence the subtraction.
        EXPECT_EQ(IdiomData::getIdiomList()[static_cast<size_t>(g.level - 1)], g.row)
            << "level " << g.level;
    }
}

}  // namespace
