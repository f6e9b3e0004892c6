// The overlay as the player meets it, through the real executable's
// --screenshot-overlay in both languages: each case's words at their place,
// by the font's own glyphs, and the arcade picture (--screenshot of the
// same frame) unchanged everywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "end_to_end.h"
#include "overlay/painter.h"
#include "overlay_support.h"

namespace pomute {
namespace {

// One text to be found in the picture, in both languages. Ink and zoom are part of the search, so
// a menu row drawn in the wrong colour, such as a chosen row that does not look chosen, is not
// found.
struct Words2 {
  const char* Japanese;
  const char* English;
  Pixel Ink;
  int Zoom;
  LayerBox Region;  // where the words must stand
};

struct OverlayCase {
  const char* Name;
  std::string Script;
  // File name and contents, written before the game starts so that the title can read them.
  std::vector<std::pair<const char*, const char*>> BestFiles;  // under user_data/
  std::vector<Words2> Shows;
  // Outside these boxes the two pictures must agree pixel for pixel. A box larger than needed
  // hides stray drawing, so they are kept close to the words.
  std::vector<LayerBox> MayDiffer;  // where the overlay may cover the arcade picture
};

// Boxes are x, y, width and height in the picture's pixels, with the far edge left out: this one
// covers rows 0 to 35.
constexpr LayerBox kTopStrip{0, 0, 768, 36};
constexpr LayerBox kMiddleStrip{0, 280, 768, 70};
constexpr LayerBox kMenu{100, 170, 320, 220};
constexpr LayerBox kTitleMenu{230, 24, 310, 464};
constexpr LayerBox kEditorKey{660, 34, 108, 30};  // the title's plate naming the editor's key
// The whole picture, for the help pages, which cover everything; for them only the words are
// checked.
constexpr LayerBox kWhole{0, 0, 768, 512};

// Into a stage game of the first row: a few title frames, Z, and the
// start banner.
const std::string kIntoAStage = "3 -\n2 Z\n60 -\n";
// Two frames of Esc, then five without a key so that the menu is on show in the last frame, the
// one that is pictured.
const std::string kIntoTheMenu = kIntoAStage + "2 ESC\n5 -\n";
const std::string kIntoTheHelp = kIntoAStage + "2 F1\n5 -\n";
// Row 4 of the title is the baseball game; its start banner and then the
// first half-inning's banner, which waits for a press after 50 frames.
// The prompt blinks: the run ends on a frame it shows.
const std::string kIntoABaseballBanner = "3 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 Z\n130 -\n";

// Built at the first call and shared by the test's body and the maker of its names, which both
// look a case up by its index.
const std::vector<OverlayCase>& Cases() {
  static const std::vector<OverlayCase> cases = {
      {"TitleWithoutBestScores", "3 -\n", {},
       {{"F1 ヘルプ", "F1 help", InkWhite, 1, kTopStrip}, {"Esc メニュー", "Esc menu", InkWhite, 1, kTopStrip},
        {"E 編集", "E edit", InkWhite, 1, kEditorKey}},
       {kTopStrip, kEditorKey}},
      {"TitleWithBestScores", "3 -\n",
       {{"打点王.txt", "1234\r\n"}, {"ブロック数.txt", "57\r\n"}},
       {{"1234", "1234", InkGold, 1, {226, 180, 120, 40}}, {"57", "57", InkGold, 1, {246, 238, 100, 40}}},
       {kTopStrip, kEditorKey, {226, 180, 120, 40}, {246, 238, 100, 40}}},
      {"ResultOfAGameLeftFromTheMenu", kIntoTheMenu + "2 DOWN\n3 -\n2 Z\n5 -\n", {},
       {{"中断  スコア 0", "Game left  Score 0", InkWhite, 2, kMiddleStrip}},
       {kTopStrip, kEditorKey, kMiddleStrip}},
      {"EscMenu", kIntoTheMenu, {},
       {{"つづける", "Continue", InkDark, 2, kMenu}, {"タイトルへ", "To the title", InkWhite, 2, kMenu}},
       {kMenu}},
      {"EscMenuOnItsSecondRow", kIntoTheMenu + "2 DOWN\n3 -\n", {},
       {{"つづける", "Continue", InkWhite, 2, kMenu}, {"タイトルへ", "To the title", InkDark, 2, kMenu}},
       {kMenu}},
      {"TitleMenu", "3 -\n2 ESC\n5 -\n2 DOWN\n3 -\n", {},
       {{"スタート", "Start", InkWhite, 2, kTitleMenu},
        {"オプション", "Options", InkDark, 2, kTitleMenu},
        {"おわる", "Quit", InkWhite, 2, kTitleMenu}},
       {kTitleMenu}},
      {"HelpFirstPage", kIntoTheHelp, {},
       {{"ヘルプ  ノーマル", "Help  Normal stages", InkGold, 2, {0, 0, 768, 60}},
        {"Z バント: 来た向きへ打ち返す", "Z bunt: sends the ball back the way it came", InkWhite, 1, {0, 60, 768, 160}},
        {"目標: 全部こわすとクリア", "Target: break them all to clear", InkWhite, 1, {0, 200, 768, 260}},
        {"1/2", "1/2", InkWhite, 1, {640, 0, 128, 60}}},
       {kWhole}},
      {"HelpSecondPage", kIntoTheHelp + "2 RIGHT\n3 -\n", {},
       {{"本: ホームラン", "Home run: everyone comes home", InkWhite, 1, {0, 60, 768, 400}},
        {"4点: 4点取るまでこわれない", "4 runs: holds until 4 runs are scored", InkWhite, 1, {0, 60, 768, 400}},
        {"2/2", "2/2", InkWhite, 1, {640, 0, 128, 60}}},
       {kWhole}},
      {"PromptUnderAWaitingBanner", kIntoABaseballBanner, {},
       {{"Z で つづける", "Z to go on", InkWhite, 1, {120, 266, 240, 40}}},
       {{120, 266, 240, 40}}},
  };
  return cases;
}

// The parameters are the index of a case in Cases() and the language as --lang takes it.
struct OverlayCases : EndToEnd, ::testing::WithParamInterface<std::tuple<size_t, const char*>> {};

TEST_P(OverlayCases, ShowTheirWordsAtTheirPlaceOverAnUnchangedPicture) {
  const OverlayCase& c = Cases()[std::get<0>(GetParam())];
  const std::string language = std::get<1>(GetParam());
  for (const auto& [file, text] : c.BestFiles) testing::WriteFile(data / "user_data" / file, text);
  const auto shown = dir.Path() / "overlay.png";
  const auto arcade = dir.Path() / "arcade.png";
  // One run writes both pictures, so they show the same frame and any difference comes from the
  // overlay.
  const auto run = Pomute(Headless("--lang " + language + " --input '" + Script(c.Script).string() +
                                   "' --screenshot-overlay '" + shown.string() + "' --screenshot '" +
                                   arcade.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture over = ReadPng(shown);
  const Picture under = ReadPng(arcade);
  ASSERT_EQ(over.Width, 768);
  ASSERT_EQ(under.Width, 768);
  for (const Words2& w : c.Shows) {
    const char* text = language == "en" ? w.English : w.Japanese;
    EXPECT_TRUE(testing::FindText(over, over.Width, over.Height, text, w.Ink, w.Zoom, w.Region))
        << "'" << text << "' is not drawn in its place";
  }
  // Counts the pixels that differ outside the allowed boxes. Only the first three are named, as a
  // misplaced panel would otherwise print thousands of lines; the total is checked at the end.
  int differing = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 768; ++x) {
      bool covered = false;
      for (const LayerBox& b : c.MayDiffer)
        covered = covered || (x >= b.X && x < b.X + b.Width && y >= b.Y && y < b.Y + b.Height);
      // The order of the conditions matters: the count goes up only for a pixel that is uncovered
      // and differs, since && stops at the first false one.
      if (!covered && over.At(x, y) != under.At(x, y) && ++differing <= 3)
        ADD_FAILURE() << "the overlay covers (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OverlayCases,
                         ::testing::Combine(::testing::Range<size_t>(0, 8), ::testing::Values("ja", "en")),
                         [](const auto& info) {
                           // Gives names such as EscMenu_en. GoogleTest takes only letters, digits
                           // and underscores here and needs each name to be different, so a case's
                           // Name must keep to that.
                           return std::string(Cases()[std::get<0>(info.param)].Name) + "_" +
                                  std::get<1>(info.param);
                         });

// A headless run is the same on every machine: the locale is not read.
TEST_F(EndToEnd, AHeadlessRunSpeaksJapaneseUnlessLangSaysEnglish) {
  struct Case {
    const char* Environment;
    const char* Lang;
    const char* Expected;  // the title's help key, in the language spoken
  };
  // English in the environment changes nothing without --lang, and --lang wins over either locale.
  // An empty value stands for a variable that is not set, so the locale of the machine running the
  // test does not get in.
  const Case cases[] = {
      {"LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8", "", "F1 ヘルプ"},
      {"LC_ALL=en_US.UTF-8 LC_MESSAGES=en_US.UTF-8 LANG=en_US.UTF-8", "", "F1 ヘルプ"},
      {"LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8", "--lang en", "F1 help"},
      {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", "--lang ja", "F1 ヘルプ"},
      {"LC_ALL= LC_MESSAGES= LANG=", "", "F1 ヘルプ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Environment);
    const auto shown = dir.Path() / "overlay.png";
    // The second argument goes before the command, so env sets the variables for this one run; the
    // space at its end keeps it apart from the program's name.
    const auto run = Pomute(Headless(std::string("--frames 2 ") + c.Lang + " --screenshot-overlay '" +
                                     shown.string() + "'"),
                            std::string("env ") + c.Environment + " ");
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture over = ReadPng(shown);
    EXPECT_TRUE(testing::FindText(over, over.Width, over.Height, c.Expected, InkWhite, 1, kTopStrip));
  }
}

TEST_F(EndToEnd, LangTakesOnlyItsTwoLanguages) {
  const auto run = Pomute(Headless("--frames 1 --lang fr"));
  // A wrong argument ends with 2, while a font that cannot be read, below, ends with 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--lang takes en or ja, not 'fr'"), std::string::npos) << run.err;
}

TEST_F(EndToEnd, AMissingOrBrokenFontStopsTheGameNamingTheFile) {
  // The empty text stands for no file at all; the other is a file whose one line is no proper
  // glyph. Both rounds use the same data directory, and the second writes the file that the first
  // removed.
  for (const char* text : {"", "0041 5 0000\n"}) {
    if (*text == '\0') {
      std::filesystem::remove(data / "データ/フォント.txt");
    } else {
      testing::WriteFile(data / "データ/フォント.txt", text);
    }
    const auto run = Pomute(Headless("--frames 1"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("フォント.txt"), std::string::npos) << run.err;
    // One line break in all, so the message is a single line and nothing else is printed with it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace pomute
