/*
 * Supplies the Simplified Chinese texts as one grid of key and text rows, built on the first call
 * and shared by later ones. WithRegionNames appends the region names, so they are not written out
 * here. LanguageManager::Init copies the rows into a hash map for "CN", and lookups then go
 * through that map, not through this grid.
 */
#include "i18n/language_cn.h"

#include "i18n/region_names.h"

namespace QuovaApp {

// A key left out here does not fall back to the English table: with "CN" current, TransTextRef
// returns the key itself, so the player would see "NextLevel" instead of a text. A key added to
// LanguageUS therefore needs a row here as well.
const StringGrid& LanguageCN::data() {
    // Static because LanguageManager keeps the grid's address in mRegionData. Adjacent string
    // literals join into one cell, so a long text may span several source lines.
    static const StringGrid grid = WithRegionNames({
        // Dashboard titles, game names (the catalogue names are the keys) and scene labels.
        {"ChallengeTitle", "挑战游戏"},
        {"MiniTitle", "减压&放松"},
        {"Setting", "设置"},
        {"PrivacyPolice", "隐私政策"},
        {"UserAgreement", "用户协议"},
        {"RavedOdoDaded", "成语猜一猜"},
        {"WoodCube", "木块"},
        {"Lotus", "莲花"},
        {"Firework", "烟花组合"},
        {"Xylophone", "小木琴"},
        {"BubbleWrap", "捏气泡"},
        {"Balance", "平衡"},
        {"PingPongCup", "乒乓入杯"},
        {"BambooWindChimes", "竹风铃"},
        {"FidgetSpinner", "指尖陀螺"},
        {"SwitchesAndButtons", "按钮&开关"},
        {"SteelBall", "铁球"},
        {"Pea", "豆子"},
        {"PsychedelicSwing", "魔幻摇摆"},
        {"FindLoveLetters", "找到情书"},
        {"SmileyBoomBoom", "笑脸弹弹弹"},
        {"FindLetterAndGetBonus", "找到信以获得奖励"},
        // The sliding-block game, opened only by --entry for now.
        {"UnblockPuzzleEscape", "解救小蜜蜂"},
        {"StartGame", "开始游戏"},
        // The shell's panels.
        {"ResultTitle", "恭喜过关"},
        {"Restart", "重新开始"},
        {"NextLevel", "下一关"},
        {"Claim", "领取"},
        {"SelectLevel", "选择关卡"},
        {"Music", "音乐"},
        {"Sound", "音效"},
        {"Language", "语言"},
        {"Notice", "提示"},
        {"OK", "确定"},
        {"ConsentTitle", "用户隐私保护提示"},
        {"ConsentBody",
         "感谢您的信任！在使用前，请您阅读并同意我们的隐私政策。"
         "我们只在您的设备上保存游戏进度，不收集个人信息。"},
        {"ConsentLink", "《隐私政策》"},
        {"Quit", "退出"},
        {"Agree", "同意"},
        {"PrevPage", "上一页"},
        {"NextPage", "下一页"},
        {"Close", "关闭"},
        {"PrivacyText",
         "这份说明告诉您游戏会保存什么、从不做什么。它很短，因为游戏需要的东西很少。\n"
         "\n"
         "一、游戏保存的内容\n"
         "为了让您下次接着玩，游戏会记住您的金币、已解锁的关卡和每关获得的星星、"
         "音乐和音效是否打开、您选择的语言，以及您是否同意了这份说明。\n"
         "\n"
         "二、保存的位置\n"
         "以上内容都保存在这台设备上的一个设置文件里，不会被复制到任何其他地方，"
         "除了您自己，谁也看不到。\n"
         "\n"
         "三、不收集的内容\n"
         "游戏没有账号，也不需要登录。游戏从不索取您的姓名、年龄、通讯录、照片或位置，"
         "不收集任何个人信息。\n"
         "\n"
         "四、不联网、无广告、无统计\n"
         "游戏完全离线运行，不通过网络发送任何内容，不展示广告，"
         "也不包含任何统计分析或跟踪功能。\n"
         "\n"
         "五、不与任何人共享\n"
         "因为没有任何内容离开您的设备，所以也没有任何内容会被提供、出售或展示给第三方。\n"
         "\n"
         "六、删除您的数据\n"
         "卸载游戏，或在设备设置中清除游戏数据时，设置文件会一并删除。"
         "此后，任何地方都不会留下您的游戏记录。\n"
         "\n"
         "七、关于儿童\n"
         "欢迎各个年龄段的玩家。游戏不向任何人收集任何信息，儿童也不例外，"
         "孩子可以放心游玩，不会有任何关于他们的信息被收集。\n"
         "\n"
         "八、变更与联系\n"
         "如果这份说明有任何变更，新的版本会在游戏中展示，您随时可以在这里查看。"
         "如有疑问，请通过游戏商店页面上的联系方式与我们联系。"},
    });
    return grid;
}

}  // namespace QuovaApp
