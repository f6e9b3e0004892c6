/*
 * Puts the names of the keys or pad buttons now bound into texts that hold marks in braces.
 * WithKeys finds each mark and asks Label for its words, which come from the pad's buttons when
 * the pad is in use and otherwise from the first key bound to a game key. KeyLabel and
 * PadButtonLabel turn one bound name into what is shown. Nothing is stored between calls, so a
 * changed binding shows in the next text made.
 */
#include "overlay/key_labels.h"

#include <array>
#include <cstring>

namespace pomute {

namespace {

// The result refers into the labels, or to the static "?" when the key has nothing bound, so the
// labels must outlive its use.
const std::string& FirstKey(const KeyLabels& labels, GameKey key) {
  static const std::string none = "?";
  const auto& names = labels.Keys.Of(key);
  return names.empty() ? none : names.front();
}

bool Is(const std::string& name, const char* wanted) { return SameKeyName(name, wanted); }

// The arrows bound as they are by default, for the texts that name them
// together ("←→↑↓", "Arrows").
bool ArrowsAsDefault(const KeyLabels& labels, std::initializer_list<GameKey> keys) {
  const KeyBindings defaults;
  // One changed key is enough to fail: with only Left moved to "a", the mark "moves" reads
  // "A/Right/Up/Down" in English instead of "Arrows". Only the first key bound is compared.
  for (const GameKey key : keys) {
    if (!Is(FirstKey(labels, key), defaults.Of(key).front().c_str())) return false;
  }
  return true;
}

std::string Joined(const KeyLabels& labels, Language language, std::initializer_list<GameKey> keys) {
  std::string joined;
  for (const GameKey key : keys) joined += (joined.empty() ? "" : "/") + KeyLabel(FirstKey(labels, key), language);
  return joined;
}

std::string Label(const std::string& mark, const KeyLabels& labels, Language language) {
  const bool english = language == Language::English;
  // Marks not named in this block fall through to the keyboard's labels even when the pad is in
  // use.
  if (labels.PadIsInput) {
    if (mark == "moves" || mark == "leftright" || mark == "updown") return english ? "D-pad" : "十字キー";
    if (mark == "button1") return PadButtonLabel(labels.Pad.Of(PadKey::Button1));
    if (mark == "button2") return PadButtonLabel(labels.Pad.Of(PadKey::Button2));
    if (mark == "pause") return PadButtonLabel(labels.Pad.Of(PadKey::Pause));
  }
  if (mark == "moves") {
    if (ArrowsAsDefault(labels, {GameKey::Left, GameKey::Right, GameKey::Up, GameKey::Down}))
      return english ? "Arrows" : "←→↑↓";
    return Joined(labels, language, {GameKey::Left, GameKey::Right, GameKey::Up, GameKey::Down});
  }
  if (mark == "leftright") {
    if (ArrowsAsDefault(labels, {GameKey::Left, GameKey::Right})) return english ? "Left/right" : "←→";
    return Joined(labels, language, {GameKey::Left, GameKey::Right});
  }
  if (mark == "updown") {
    if (ArrowsAsDefault(labels, {GameKey::Up, GameKey::Down})) return english ? "Up/down" : "↑↓";
    return Joined(labels, language, {GameKey::Up, GameKey::Down});
  }
  for (int k = 0; k < GameKeyCount; ++k) {
    const auto key = static_cast<GameKey>(k);
    if (mark == GameKeyName(key)) return KeyLabel(FirstKey(labels, key), language);
  }
  // An unknown mark comes back in its braces, so a misspelt one shows in the text instead of
  // vanishing.
  return "{" + mark + "}";
}

}  // namespace

std::string KeyLabel(const std::string& name, Language language) {
  const bool english = language == Language::English;
  if (Is(name, "Left")) return english ? "Left" : "←";
  if (Is(name, "Right")) return english ? "Right" : "→";
  if (Is(name, "Up")) return english ? "Up" : "↑";
  if (Is(name, "Down")) return english ? "Down" : "↓";
  if (Is(name, "Escape")) return "Esc";
  // As SDL writes them ("Return", "Left Shift"); a player may write them small.
  std::string label = name;
  // Only the first letter of each word is raised, so "left shift" becomes "Left Shift". The test
  // for a to z leaves the bytes of other UTF-8 characters alone.
  for (size_t i = 0; i < label.size(); ++i) {
    if ((i == 0 || label[i - 1] == ' ') && label[i] >= 'a' && label[i] <= 'z')
      label[i] = static_cast<char>(label[i] - 'a' + 'A');
  }
  return label;
}

std::string PadButtonLabel(const std::string& name) {
  static constexpr std::array<std::pair<const char*, const char*>, 12> names = {{
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"back", "Back"},
      {"guide", "Guide"},
      {"start", "Start"},
      {"leftstick", "LS"},
      {"rightstick", "RS"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"touchpad", "Touchpad"},
  }};
  for (const auto& [sdl, label] : names) {
    if (Is(name, sdl)) return label;
  }
  // A name outside the table is shown as it was written.
  return name;
}

std::string WithKeys(const std::string& text, const KeyLabels& labels, Language language) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    // With no mark left, or a brace that is never closed, the rest is copied as it stands.
    if (close == std::string::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    // With the pad in use and button1 on "a", "Press {button1}" has its braces at 6 and 14, so the
    // mark is the 7 characters between them and the result is "Press A". What Label returns is not
    // searched for further marks.
    out += Label(text.substr(open + 1, close - open - 1), labels, language);
    at = close + 1;
  }
  return out;
}

}  // namespace pomute
