/*
 * Names block kinds and game modes in either language, and sorts kinds by number: which must go,
 * how many runs a lock needs, which play a kind makes. The functions are plain lookups without
 * state, and a number they do not know gets a fallback.
 */
#include "editor/kind_texts.h"

#include "engine/block_kinds.h"
#include "shell/game_state.h"

namespace pomute::editor {

namespace {

struct KindText {
  const char* English;
  const char* Japanese;
};

// Indexed by kind, so an entry put in the middle would shift the descriptions after it.
constexpr KindText kTexts[PaletteKinds] = {
    {"empty cell", "空き"},
    {"block: breaks", "ブロック: 壊れる"},
    {"target: must go", "目標: 全部壊すとクリア"},
    {"steel: never breaks", "鉄: 壊れない"},
    {"fast ball", "速い球になる"},
    {"slow ball", "遅い球になる"},
    {"batter pushed down 20", "打者が20下がる"},
    {"batter pulled up 20", "打者が20上がる"},
    {"single", "ヒット"},
    {"double", "二塁打"},
    {"triple", "三塁打"},
    {"home run", "本塁打"},
    {"walk", "四球"},
    {"advance", "進塁打"},
    {"advance, batter up 10", "進塁打、打者が10上がる"},
    {"bomb: breaks 8 around", "爆弾: 周りの8つも壊す"},
    {"stun the batter", "打者がしびれる"},
    {"batter moved at random", "打者がどこかへ移る"},
    {"lock: 1 run, must go", "1点で壊れる、要破壊"},
    {"lock: 2 runs, must go", "2点で壊れる、要破壊"},
    {"lock: 3 runs, must go", "3点で壊れる、要破壊"},
    {"lock: 4 runs, must go", "4点で壊れる、要破壊"},
};

constexpr KindText kOffPalette = {"unknown: acts as steel", "不明: 鉄と同じ"};

}  // namespace

const char* KindDescription(int kind, Language language) {
  const KindText& t = kind >= 0 && kind < PaletteKinds ? kTexts[kind] : kOffPalette;
  return language == Language::Japanese ? t.Japanese : t.English;
}

const char* SetNameOf(int16_t mode, Language language) {
  const bool ja = language == Language::Japanese;
  switch (mode) {
    case ModeExtra: return ja ? "エキストラ" : "extra";
    case ModeHybrid: return ja ? "ハイブリッド" : "hybrid";
    default: return ja ? "ノーマル" : "normal";
  }
}

bool MustGo(int16_t kind) { return kind == 2 || (kind >= FirstLockedKind && kind <= LastKind); }

// The first locked kind needs 1 run and each one after it one more; 0 means no lock.
int RunsNeeded(int16_t kind) {
  return kind >= FirstLockedKind && kind <= LastKind ? kind - FirstLockedKind + 1 : 0;
}

// Kinds 8 to 14, from the single to the second advance, become plays 1 to 7; 0 means no play.
int PlayOf(int16_t kind) { return kind >= 8 && kind <= 14 ? kind - 7 : 0; }

}  // namespace pomute::editor
