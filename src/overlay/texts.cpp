/*
 * Holds the overlay's words in Japanese and English and hands them out by word number, block kind,
 * enemy kind or game mode. Each lookup finds a Pair and lets Pick choose the side for the
 * language. What comes back points to a string literal, so it stays valid for the whole run, needs
 * no freeing, and no call depends on an earlier one. Marks such as {button1} and # are returned as
 * written; Painter::Keyed puts key names in place of the key marks, so a text that has them must
 * pass through it before it is drawn.
 */
#include "overlay/texts.h"

#include <array>

#include "shell/game_state.h"

namespace pomute {

namespace {

// One text in both languages. The Pair itself may be a temporary, but the characters it points to
// must outlive it, because callers keep the bare pointer.
struct Pair {
  const char* Japanese;
  const char* English;
};

// Anything but English gives the Japanese side, so a further Language value would read as Japanese
// until it is handled here. The pointer is copied out of the Pair, which is why ModeName can pass
// one built on the spot.
const char* Pick(const Pair& pair, Language language) {
  return language == Language::English ? pair.English : pair.Japanese;
}

// Indexed by the value of Words, so the rows must keep the order of that enum. A row too many does
// not compile, but a row too few does and leaves null pointers at the end, and two swapped rows
// compile and show the wrong words. Rows with equal texts, such as the two that read "Help", are
// separate entries; merging them would shift every row after the second.
constexpr std::array<Pair, static_cast<size_t>(Words::Count_)> kWords = {{
    {"{moves} 移動   {button1} 決定   {tables} ランキング   {daily} 今日のゲーム   {help} ヘルプ   {menu} メニュー",
     "{moves} move   {button1} start   {tables} top ten   {daily} daily game   {help} help   {menu} menu"},
    {"ゲームオーバー", "Game over"},
    {"全ステージクリア!", "All stages cleared!"},
    {"スコア", "Score"},
    {"ブロック数", "Blocks"},
    {"新記録!", "New best!"},
    {"先攻", "Visitors"},
    {"後攻", "Home"},
    {"先攻の勝ち!", "The visitors win!"},
    {"後攻の勝ち!", "The home side wins!"},
    {"ゴール!", "Goal!"},
    {"アウト", "Out!"},
    {"中断", "Game left"},
    {"ミス", "Miss"},
    {"{button1} で つづける", "{button1} to go on"},
    {"{pause} で再開 / {menu} でタイトルへ", "{pause} resumes / {menu} to the title"},
    {"一時停止", "Paused"},
    {"つづける", "Continue"},
    {"タイトルへ", "To the title"},
    {"{updown} 選ぶ  {button1} 決定  {menu} もどる", "{updown} choose  {button1} select  {menu} back"},
    {"ヘルプ", "Help"},
    {"{leftright} ページ  {help}・{menu} とじる", "{leftright} page  {help}/{menu} close"},
    {"{help}・{menu} とじる", "{help}/{menu} close"},
    {"ブロック", "Blocks"},
    {"消音", "Muted"},
    {"音あり", "Sound on"},
    {"デモ", "Demo"},
    {"つづき", "Continued"},
    {"settings.ini の # 行目を飛ばしました", "settings.ini line # skipped"},
    {"あと # 行も飛ばしました", "and # more skipped"},
    {"{moves} 移動   {button1} 決定   {button2} ステージ # から   {tables} ランキング   {daily} 今日のゲーム   {help} ヘルプ   {menu} メニュー",
     "{moves} move   {button1} start   {button2} from stage #   {tables} top ten   {daily} daily game   {help} help   {menu} menu"},
    {"つづき #", "continue #"},
    {"ゴール", "Goal"},
    {"敵", "Enemies"},
    {"オプション", "Options"},
    {"スタート", "Start"},
    {"ヘルプ", "Help"},
    {"おわる", "Quit"},
    {"オプション", "Options"},
    {"{updown} 選ぶ  {leftright} 変える  {button1} 決定  {menu} もどる", "{updown} choose  {leftright} change  {button1} select  {menu} back"},
    {"言語", "Language"},
    {"音量", "Volume"},
    {"音楽の音量", "Music volume"},
    {"消音", "Mute"},
    {"ウィンドウの大きさ", "Window size"},
    {"全画面", "Fullscreen"},
    {"デモまでの時間", "Demo after"},
    {"キー: 左", "Key: left"},
    {"キー: 右", "Key: right"},
    {"キー: 上", "Key: up"},
    {"キー: 下", "Key: down"},
    {"キー: バント・決定", "Key: bunt/choose"},
    {"キー: スイング・ジャンプ", "Key: swing/jump"},
    {"キー: 一時停止", "Key: pause"},
    {"キー: 消音", "Key: mute"},
    {"キー: ヘルプ", "Key: help"},
    {"キー: メニュー", "Key: menu"},
    {"パッド: バント・決定", "Pad: bunt/choose"},
    {"パッド: スイング・ジャンプ", "Pad: swing/jump"},
    {"パッド: 一時停止", "Pad: pause"},
    {"初期設定にもどす", "Reset to the defaults"},
    {"自動", "Auto"},
    {"日本語", "日本語"},
    {"English", "English"},
    {"オン", "On"},
    {"オフ", "Off"},
    {"なし", "Never"},
    {"# 倍", "# x"},
    {"# 秒", "# s"},
    {"新しいキーを押してください (Esc でやめる)", "Press the new key (Esc gives up)"},
    {"パッドのボタンを押してください (Esc でやめる)", "Press the pad's button (Esc gives up)"},
    {"# はほかに使われています", "# is taken by another key"},
    {"すべて初期設定にもどしますか?  {button1} もどす  {menu} やめる", "Reset everything to the defaults?  {button1} reset  {menu} keep"},
    {"ゲームの速さ (次の起動から)", "Game speed (from the next start)"},
    {"マウスで打者を動かす (次の起動から)", "Pointer steers (from the next start)"},
    {"{moves}: 移動 / {button1}: バント・決定 / {button2}: スイング・ジャンプ / {pause}: 一時停止 / {menu}: メニュー / "
     "ゲームパッド: スティックか十字キー、下のボタンでバント、右のボタンでスイング、Start で一時停止",
     "{moves} move / {button1} bunts and chooses / {button2} swings and jumps / {pause} pauses / {menu} menu / "
     "gamepad: stick or d-pad, south button bunts, east button swings, Start pauses"},
    {"全画面の大きさ", "Fullscreen size"},
    {"整数倍だけ", "Whole multiples"},
    {"画面いっぱい", "Fill the screen"},
    {"Tab ボード: ", "Tab boards: "},
    {"いつもの", "shipped"},
    {"{editor} 編集", "{editor} edit"},
    {"← ステージ # →", "← stage # →"},
    {"ボードを編集", "Edit boards"},
    {"ランキング", "Top ten"},
    {"ボードをかえる", "Change boards"},
    {"オンラインランキング", "Online board"},
    {"オンラインランキングに 送信 / submit: Z    やめる: Esc", "Online board: Z submit    Esc skip"},
    {"送信中...", "Sending..."},
    {"全期間 # 位  今週 # 位  今日 # 位", "All time #  this week #  today #"},
    {"受け付けられません: ", "Refused: "},
    {"つながりません。あとで 送ります", "No connection: kept, sent later"},
    {"Z / Esc: 閉じる", "Z / Esc: close"},
    {"今日のゲームには オンラインランキングが いります", "The daily game needs the online board"},
    {"今日のシードを 取っています...", "Waiting for the day's seed..."},
    {"今日のシードが 取れません: ", "No seed for the day: "},
    {"記録をとっている間は 今日のゲームは できません", "No daily game while recording to a file"},
    {"今日のゲーム # 位", "Daily game #"},
    {"今日のゲーム", "Daily game"},
    {"このボードの ゲームは オンラインランキングに 送れません", "Played on your own boards: not for the online board"},
}};

// Indexed by enemy kind. The blank row 0 keeps kind 1 at index 1, so the walker is 1 and the
// fleer, the last, is 10. The size is written out by hand: raising it without adding a row would
// leave a null pair that passes EnemyMeaning's range check.
constexpr std::array<Pair, 11> kEnemies = {{
    {"", ""},
    {"左へ歩いてくる", "Walker: walks left"},
    {"立ったまま球を投げる", "Shooter: stands and throws"},
    {"ゴール: 打てばクリア", "Goal: strike it to finish"},
    {"波を描いて飛んでくる", "Flyer: flies left on a wave"},
    {"近づくと落ちてくる (打てない、とび越す)", "Dropper: falls as you near; jump it"},
    {"輪を描いて回る", "Circler: goes round and round"},
    {"左へ速く走ってくる", "Dasher: dashes left fast"},
    {"動かない (当たらない、打てない)", "Prop: harmless, the bat leaves it"},
    {"左右にゆれる (打てない、とび越す)", "Patroller: sways to and fro; jump it"},
    {"近づくと右へ逃げる", "Fleer: runs right as you near"},
}};

// Indexed by block kind, with row 0 blank as in kEnemies. A kind's number is its place here, so a
// new row belongs at the end: one put in the middle would give each later kind its neighbour's
// meaning. The last four rows run in step with the runs they need, from kind 18 for 1 run to kind
// 21 for 4.
constexpr std::array<Pair, 22> kBlocks = {{
    {"", ""},
    {"ふつう: こわれるだけ (残ってもクリア)", "Plain: just breaks (need not go)"},
    {"目標: 全部こわすとクリア", "Target: break them all to clear"},
    {"鋼鉄: こわれない (打者は通れる)", "Steel: never breaks, the batter walks through"},
    {"速: 球が速くなる", "Fast: the ball speeds up"},
    {"遅: 球が遅くなる", "Slow: the ball slows down"},
    {"▼: 打者が下がる", "Down: pushes the batter down"},
    {"▲: 打者が上がる", "Up: pulls the batter up"},
    {"安: ヒット (走者が1つ進む)", "Single: runners move up one base"},
    {"二: 二塁打", "Double: runners move up two bases"},
    {"三: 三塁打", "Triple: runners move up three bases"},
    {"本: ホームラン", "Home run: everyone comes home"},
    {"四: フォアボール", "Walk: the batter takes first base"},
    {"進: 進塁打 (アウトで走者が進む)", "Advance: an out that moves the runners"},
    {"飛: 犠牲フライ (打者も10上がる)", "Fly: an advance, the batter rises 10"},
    {"爆弾: まわりもこわす", "Bomb: takes its neighbours with it"},
    {"しびれ: 打者が少し動けない", "Stun: the batter cannot move a while"},
    {"ワープ: 打者がどこかへ移る", "Warp: moves the batter elsewhere"},
    {"1点: 1点取るまでこわれない", "1 run: holds until 1 run is scored"},
    {"2点: 2点取るまでこわれない", "2 runs: holds until 2 runs are scored"},
    {"3点: 3点取るまでこわれない", "3 runs: holds until 3 runs are scored"},
    {"4点: 4点取るまでこわれない", "4 runs: holds until 4 runs are scored"},
}};

constexpr Pair kCommonKeys = {"{pause} 一時停止  {mute} 消音  {help} ヘルプ  {menu} メニュー",
                              "{pause} pause  {mute} mute  {help} help  {menu} menu"};

}  // namespace

// There is no range check, unlike the two lookups below: words must be less than Words::Count_,
// which itself would index one past the last row.
const char* Say(Words words, Language language) { return Pick(kWords[static_cast<size_t>(words)], language); }

const char* BlockMeaning(int kind, Language language) {
  // Kind 0, negative kinds and kinds past the table give an empty string rather than null. The
  // test is made on the signed int, before the cast, where -1 would turn into a huge index. With
  // 22 rows, 21 is the last kind with a text and 22 gives the empty one.
  if (kind < 1 || kind >= static_cast<int>(kBlocks.size())) return "";
  return Pick(kBlocks[static_cast<size_t>(kind)], language);
}

const char* EnemyMeaning(int kind, Language language) {
  // The same bounds against the shorter table: 10 still has a text, 11 gives the empty string.
  if (kind < 1 || kind >= static_cast<int>(kEnemies.size())) return "";
  return Pick(kEnemies[static_cast<size_t>(kind)], language);
}

// Gathers the mode's lines as Pairs and picks the language once at the end, so both languages have
// the same lines in the same order. The returned pointers outlive the local vectors because they
// lead to literals. The key marks are still in the lines for the caller to replace.
std::vector<const char*> ModeControls(int16_t mode, Language language) {
  std::vector<Pair> lines;
  switch (mode) {
    case ModeTitle:
      // The line that starts with two spaces carries on the {button2} line before it, so the two
      // must stay together and in this order.
      lines = {{"{updown} モードを選ぶ", "{updown} choose a mode"},
               {"{button1} 決定", "{button1} start it"},
               {"{button2} つづき: ステージのモードを前のゲームが終わったステージから", "{button2} continue: a stage mode from where its last game ended"},
               {"  (スコア・残り・得点は新しいゲームのまま)", "  (with a new game's score, lives and runs)"},
               {"{leftright} はじまるステージを選ぶ: 行ったステージまで", "{leftright} choose the stage {button1} starts at: up to the highest reached"},
               {"{tables} ランキング: えらんだモードの", "{tables} top ten of the mode chosen"},
               {"{daily} 今日のゲーム: オンラインランキングの だれでも おなじ ゲーム", "{daily} daily game: the online board's game of the day, the same for all"}};
      break;
    case ModeScroller:
      lines = {{"{leftright} 歩く", "{leftright} walk"},
               {"{button1} スイング: 敵を打ち返す", "{button1} swing: strikes the enemies away"},
               {"{button2} ジャンプ: トゲ鉄球・草むら・審判はとび越す", "{button2} jump: over spiked balls, bushes, umpires"},
               {"ゴールのカップを打てばクリア", "Strike the cup at the end to finish"}};
      break;
    // Any mode without a case above gets the batter's controls, an unknown number included.
    default:
      lines = {{"{leftright} 打者を動かす", "{leftright} move the batter"},
               {"{button1} バント: 来た向きへ打ち返す", "{button1} bunt: sends the ball back the way it came"},
               {"{button2} スイング: 早いと右へ、遅いと左へ", "{button2} swing: early flies right, late flies left"},
               {"{down}+{button2} 速いスイング  {up}+{button1} 速く上がる", "{down}+{button2} fast swing  {up}+{button1} rise faster"}};
      // At most one of these two lines is added, so the batter's list has five lines with the
      // common one, or six in these two modes.
      if (mode == ModeBlockCount) lines.push_back({"ヒット1回で1ブロック、球を落とすと終わり", "One block a hit; a lost ball ends it"});
      if (mode == ModeBaseball) lines.push_back({"バナーのあと {button1} でプレイボール", "{button1} after a banner starts play"});
      break;
  }
  // Added after the switch so that it closes the list in every mode, the title and the
  // side-scroller included.
  lines.push_back(kCommonKeys);
  std::vector<const char*> out;
  for (const Pair& p : lines) out.push_back(Pick(p, language));
  return out;
}

// Goes by the mode constants and not by position, so the cases can stand in any order, unlike the
// rows of the tables above.
const char* ModeName(int16_t mode, Language language) {
  switch (mode) {
    case ModeScroller: return Pick({"横スクロール", "Side-scroller"}, language);
    case ModeExtra: return Pick({"エキストラ", "Extra stages"}, language);
    case ModeStages: return Pick({"ノーマル", "Normal stages"}, language);
    case ModeBlockCount: return Pick({"ブロック数", "Block count"}, language);
    case ModeHidden: return Pick({"ポムテ", "Uniform stages"}, language);
    case ModeBaseball: return Pick({"野球", "Baseball"}, language);
    case ModeHybrid: return Pick({"ハイブリッド", "Hybrid stages"}, language);
    // ModeTitle has no case of its own and ends here with any unknown number, so a new mode left
    // out of the switch would be shown as the title.
    default: return Pick({"タイトル", "Title"}, language);
  }
}

}  // namespace pomute
