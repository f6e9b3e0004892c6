/*
 * Turns table words, scores and endings into text for the screens. The two Entry functions choose
 * a wording from the mode and the ending, and SayWith puts a number or a name into it, starting
 * from the pair that SayTable looks up. The pairs are found by position alone, so their order is
 * part of the code.
 */
#include "tables/table_texts.h"

#include <array>

#include "shell/game_state.h"

namespace pomute {

namespace {

struct Pair {
  const char* Japanese;
  const char* English;
};

// Row n belongs to the n-th TableWords value, so a new word needs its pair at the same position. A
// row too many does not compile, but one too few leaves null pointers at the end.
constexpr std::array<Pair, static_cast<size_t>(TableWords::Count_)> kWords = {{
    {"ランキング # 位!", "Top ten: place #!"},
    {"なまえを 入れてください", "Enter your name"},
    {"{updown} 文字  {leftright} 移動  {button1} 決定  {button2} 消す  {menu} そのまま",
     "{updown} letter  {leftright} move  {button1} done  {button2} erase  {menu} keep"},
    {"キーボードで 打つことも できます (Enter 決定)", "Or type it (Enter when done)"},
    {"ランキング", "Top ten"},
    {"{leftright} モード  {updown} 選ぶ  {button1} 見る  {menu} もどる", "{leftright} mode  {updown} choose  {button1} watch  {menu} back"},
    {"まだ だれも いません", "No games yet"},
    {"記録がありません", "no recording"},
    {"記録が 合いません", "does not replay"},
    {"# のプレイ", "#'s game"},
    {"{leftright} 速さ  {pause} 一時停止  {menu} もどる", "{leftright} speed  {pause} pause  {menu} back"},
    {"一時停止", "Paused"},
    {"ステージ #", "stage #"},
    {"全クリア", "all cleared"},
    {"ゲームオーバー", "game over"},
    {"中断", "left"},
    {"ゴール", "goal"},
    {"アウト", "out"},
    {"# 個", "# blocks"},
    {"# 秒", "# s"},
    {"# ドット", "# px"},
    {"ボード: #", "boards: #"},
}};

}  // namespace

const char* SayTable(TableWords words, Language language) {
  const Pair& pair = kWords[static_cast<size_t>(words)];
  return language == Language::English ? pair.English : pair.Japanese;
}

std::string SayWith(TableWords words, Language language, const std::string& number) {
  std::string text = SayTable(words, language);
  const size_t hash = text.find('#');
  if (hash != std::string::npos) text.replace(hash, 1, number);
  return text;
}

std::string EntryScoreText(int16_t mode, const TableEntry& entry, Language language) {
  if (mode == ModeScroller) {
    if (entry.End != Ending::Goal) return SayWith(TableWords::Pixels, language, std::to_string(entry.Score));
    // The score times 17 is milliseconds; adding 5 before dividing by 10 rounds to hundredths. A
    // score of 60 gives 1025 / 10 = 102, shown as 1.02: the lone 2 needs its zero in front.
    const int64_t hundredths = (entry.Score * 17 + 5) / 10;
    const std::string cents = std::to_string(hundredths % 100);
    return SayWith(TableWords::Seconds, language,
                   std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents);
  }
  if (mode == ModeBlockCount) return SayWith(TableWords::Blocks, language, std::to_string(entry.Score));
  return std::to_string(entry.Score);
}

std::string EntryEndingText(const TableEntry& entry, Language language) {
  switch (entry.End) {
    case Ending::Cleared: return SayTable(TableWords::Cleared, language);
    case Ending::Goal: return SayTable(TableWords::GoalEnd, language);
    case Ending::Out: return SayTable(TableWords::OutEnd, language);
    case Ending::Over:
    case Ending::Quit:
      // A known stage wins over the reason, so a lost game and one left at stage 3 read the same.
      if (entry.Stage > 0) return SayWith(TableWords::Stage, language, std::to_string(entry.Stage));
      return SayTable(entry.End == Ending::Over ? TableWords::GameOverEnd : TableWords::LeftEnd, language);
  }
  return "";
}

}  // namespace pomute
