#include "overlay/texts.h"

#include <array>

#include "shell/game_state.h"

namespace pomute {

namespace {

struct Pair {
  const char* Japanese;
  const char* English;
};

const char* Pick(const Pair& pair, Language language) {
  return language == Language::English ? pair.English : pair.Japanese;
}

constexpr std::array<Pair, static_cast<size_t>(Words::Count_)> kWords = {{
    {"←→↑↓ 移動   Z バント・決定   X スイング・ジャンプ   P 一時停止   M 消音   F1 ヘルプ   Esc メニュー",
     "Arrows move   Z bunt/choose   X swing/jump   P pause   M mute   F1 help   Esc menu"},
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
    {"Z で つづける", "Z to go on"},
    {"P で再開 / Esc でタイトルへ", "P resumes / Esc to the title"},
    {"一時停止", "Paused"},
    {"つづける", "Continue"},
    {"タイトルへ", "To the title"},
    {"↑↓ 選ぶ  Z 決定  Esc もどる", "Up/down choose  Z select  Esc back"},
    {"ヘルプ", "Help"},
    {"←→ ページ  F1・Esc とじる", "Left/right page  F1/Esc close"},
    {"F1・Esc とじる", "F1/Esc close"},
    {"ブロック", "Blocks"},
    {"消音", "Muted"},
    {"音あり", "Sound on"},
    {"デモ", "Demo"},
    {"つづき", "Continued"},
    {"settings.ini の # 行目を飛ばしました", "settings.ini line # skipped"},
    {"あと # 行も飛ばしました", "and # more skipped"},
    {"←→↑↓ 移動   Z 決定   X ステージ # からつづける   P 一時停止   M 消音   F1 ヘルプ   Esc メニュー",
     "Arrows move   Z start   X continue from stage #   P pause   M mute   F1 help   Esc menu"},
    {"つづき #", "continue #"},
    {"ゴール", "Goal"},
    {"敵", "Enemies"},
    {"オプション", "Options"},
    {"スタート", "Start"},
    {"ヘルプ", "Help"},
    {"おわる", "Quit"},
    {"← ステージ # →", "← stage # →"},
    {"ボードを編集", "Edit boards"},
}};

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

constexpr Pair kCommonKeys = {"P 一時停止  M 消音  F1 ヘルプ  Esc メニュー",
                              "P pause  M mute  F1 help  Esc menu"};

}  // namespace

const char* Say(Words words, Language language) { return Pick(kWords[static_cast<size_t>(words)], language); }

const char* BlockMeaning(int kind, Language language) {
  if (kind < 1 || kind >= static_cast<int>(kBlocks.size())) return "";
  return Pick(kBlocks[static_cast<size_t>(kind)], language);
}

const char* EnemyMeaning(int kind, Language language) {
  if (kind < 1 || kind >= static_cast<int>(kEnemies.size())) return "";
  return Pick(kEnemies[static_cast<size_t>(kind)], language);
}

std::vector<const char*> ModeControls(int16_t mode, Language language) {
  std::vector<Pair> lines;
  switch (mode) {
    case ModeTitle:
      lines = {{"↑↓ モードを選ぶ", "Up/down choose a mode"},
               {"Z 決定", "Z start it"},
               {"X つづき: ステージのモードを前のゲームが終わったステージから", "X continue: a stage mode from where its last game ended"},
               {"  (スコア・残り・得点は新しいゲームのまま)", "  (with a new game's score, lives and runs)"},
               {"←→ はじまるステージを選ぶ: 行ったステージまで", "Left/right choose the stage Z starts at: up to the highest reached"}};
      break;
    case ModeScroller:
      lines = {{"←→ 歩く", "Left/right walk"},
               {"Z スイング: 敵を打ち返す", "Z swing: strikes the enemies away"},
               {"X ジャンプ: トゲ鉄球・草むら・審判はとび越す", "X jump: over spiked balls, bushes, umpires"},
               {"ゴールのカップを打てばクリア", "Strike the cup at the end to finish"}};
      break;
    default:
      lines = {{"←→ 打者を動かす", "Left/right move the batter"},
               {"Z バント: 来た向きへ打ち返す", "Z bunt: sends the ball back the way it came"},
               {"X スイング: 早いと右へ、遅いと左へ", "X swing: early flies right, late flies left"},
               {"↓+X 速いスイング  ↑+Z 速く上がる", "Down+X fast swing  Up+Z rise faster"}};
      if (mode == ModeBlockCount) lines.push_back({"ヒット1回で1ブロック、球を落とすと終わり", "One block a hit; a lost ball ends it"});
      if (mode == ModeBaseball) lines.push_back({"バナーのあと Z でプレイボール", "Z after a banner starts play"});
      break;
  }
  lines.push_back(kCommonKeys);
  std::vector<const char*> out;
  for (const Pair& p : lines) out.push_back(Pick(p, language));
  return out;
}

const char* ModeName(int16_t mode, Language language) {
  switch (mode) {
    case ModeScroller: return Pick({"横スクロール", "Side-scroller"}, language);
    case ModeExtra: return Pick({"エキストラ", "Extra stages"}, language);
    case ModeStages: return Pick({"ノーマル", "Normal stages"}, language);
    case ModeBlockCount: return Pick({"ブロック数", "Block count"}, language);
    case ModeHidden: return Pick({"ポムテ", "Uniform stages"}, language);
    case ModeBaseball: return Pick({"野球", "Baseball"}, language);
    case ModeHybrid: return Pick({"ハイブリッド", "Hybrid stages"}, language);
    default: return Pick({"タイトル", "Title"}, language);
  }
}

}  // namespace pomute
