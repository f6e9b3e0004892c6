// The overlay's parts: its font file, its languages, the layer's
// composition, and what it draws for the events of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/compose.h"
#include "gfx/paused_marker.h"
#include "modes/leave_game.h"
#include "modes/scroller_frame.h"
#include "shell/title.h"
#include "overlay/overlay.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "overlay_support.h"
#include "shell/best_score.h"
#include "test_support.h"

namespace pomute {
namespace {

// ---------------------------------------------------------------- the font

TEST(BitmapFont, RefusesABrokenLineNamingIt) {
  // One space and four hex digits for each of the 18 rows. The leading space lets it follow a
  // width directly, so "0041 5" + rows is a whole glyph line; cutting the last 4 characters leaves
  // room for a replacement final row.
  const std::string rows = " 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000";
  const std::string cases[][2] = {
      {"", "no glyphs"},
      {"# only a comment\n", "no glyphs"},
      {"0041 5 0000\n", "line 1: expected CODEPOINT WIDTH and 18 rows"},
      {"0041 0" + rows + "\n", "line 1: width outside 1..16"},
      {"0041 17" + rows + "\n", "line 1: width outside 1..16"},
      {"0041 x" + rows + "\n", "line 1: bad width"},
      {"00G1 5" + rows + "\n", "line 1: bad code point"},
      {"110000 5" + rows + "\n", "line 1: bad code point"},
      {"0041 5" + rows.substr(0, rows.size() - 4) + "1FFFF\n", "line 1: bad row"},
      {"# head\n0042 5" + rows + "\n0041 5" + rows + "\n", "line 3: code points out of order"},
  };
  for (const auto& c : cases) {
    BitmapFont font;
    std::string error;
    EXPECT_FALSE(font.Parse(c[0], error)) << c[0];
    EXPECT_EQ(error, c[1]) << c[0];
    // A refused file must leave no glyphs behind, even those read before the bad line. The last
    // case shows this: the line for 0042 is good by itself, yet the size must still be 0.
    EXPECT_EQ(font.Size(), 0u);
  }
  BitmapFont font;
  std::string error;
  // The line ends in CR LF here, so a font file with such line ends must load as well.
  ASSERT_TRUE(font.Parse("0041 5" + rows + "\r\n", error)) << error;
  EXPECT_EQ(font.Width("AAx"), 5 + 5) << "a character without a glyph counts as '?', which this font lacks";
  // The answer is the first character without a glyph, not a count. A text that is fully covered
  // gives 0, which the next test relies on.
  EXPECT_EQ(font.FirstMissing("AAxA"), U'x');
}

TEST(BitmapFont, HoldsEveryCharacterOfEveryTextInBothLanguages) {
  const BitmapFont& font = testing::GameFont();
  // Collects every text of one language first and then looks each character up in the shipped
  // font. A word added later is covered through Words::Count_, while a new block kind past 21 or a
  // new mode has to be added to the loops here by hand.
  for (const Language language : {Language::Japanese, Language::English}) {
    std::vector<std::string> texts;
    // With the default keys named, and a pad's buttons.
    KeyLabels pad;
    // With this set the texts name the pad's buttons instead of the keyboard's keys, so the same
    // words bring in other characters and must be checked a second time.
    pad.PadIsInput = true;
    for (int w = 0; w < static_cast<int>(Words::Count_); ++w) {
      // The key names are put in before the check, because they become part of what is drawn and
      // may need glyphs that the bare text does not use.
      texts.push_back(WithKeys(Say(static_cast<Words>(w), language), KeyLabels{}, language));
      texts.push_back(WithKeys(Say(static_cast<Words>(w), language), pad, language));
    }
    for (int kind = 1; kind <= 21; ++kind) texts.push_back(BlockMeaning(kind, language));
    // Relies on the enemy kinds being consecutive numbers from ActorWalker to ActorFleer; a kind
    // numbered outside that range would not be checked.
    for (int kind = ActorWalker; kind <= ActorFleer; ++kind) texts.push_back(EnemyMeaning(kind, language));
    for (const int16_t mode : {ModeTitle, ModeStages, ModeBlockCount, ModeHidden, ModeBaseball, ModeExtra,
                               ModeHybrid, ModeScroller}) {
      texts.push_back(ModeName(mode, language));
      for (const char* line : ModeControls(mode, language)) texts.push_back(WithKeys(line, KeyLabels{}, language));
    }
    // Numbers and their separators are put into the texts while the game runs, such as the score
    // in a result line, so they are checked as a text of their own.
    texts.push_back("0123456789 -/:");
    for (const std::string& text : texts) {
      // An empty text would pass the glyph check below without testing anything, so a kind or mode
      // that has no words is caught here.
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(font.FirstMissing(text), 0u) << "'" << text << "': run tools/make_font.py";
    }
  }
}

TEST(BitmapFont, ReadsUtf8AndMarksWhatIsBroken) {
  EXPECT_EQ(DecodeUtf8("Aア新"), std::u32string(U"Aア新"));
  // A three-byte character cut off after its second byte. Each stray byte becomes its own
  // replacement mark, so two bytes give two marks rather than one.
  EXPECT_EQ(DecodeUtf8("\xE3\x82"), std::u32string(U"\uFFFD\uFFFD"));
  // The literal is split in two because a hex escape takes as many hex digits as follow it, and A
  // is one. The good character after the broken byte must survive.
  EXPECT_EQ(DecodeUtf8("\xFF" "A"), std::u32string(U"\uFFFDA"));
}

// ------------------------------------------------------------ the language

TEST(Language, TheFirstLocaleSetWinsAndTheChoiceBeatsThemAll) {
  struct Case {
    std::map<std::string, std::string> Environment;
    std::optional<Language> Chosen;
    Language Expected;
  };
  // The variables are asked in the order LC_ALL, LC_MESSAGES, LANG. The first one that is not
  // empty decides, even when it names neither language: LC_ALL=C gives Japanese although
  // LC_MESSAGES says en_GB. "en" must be the whole language part, so "english" does not count,
  // while "en@euro" does.
  const Case cases[] = {
      {{}, std::nullopt, Language::Japanese},
      {{{"LANG", "en_US.UTF-8"}}, std::nullopt, Language::English},
      {{{"LANG", "en"}}, std::nullopt, Language::English},
      {{{"LANG", "english"}}, std::nullopt, Language::Japanese},
      {{{"LANG", "ja_JP.UTF-8"}}, std::nullopt, Language::Japanese},
      {{{"LC_MESSAGES", "en_GB"}, {"LANG", "ja_JP.UTF-8"}}, std::nullopt, Language::English},
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", "en_GB"}}, std::nullopt, Language::Japanese},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en@euro"}}, std::nullopt, Language::English},
      {{{"LC_ALL", "en_US.UTF-8"}}, Language::Japanese, Language::Japanese},
      {{}, Language::English, Language::English},
  };
  for (const Case& c : cases) {
    // Behaves like getenv: null for a variable that is not set, and otherwise a pointer into the
    // case's own map, which outlives the call. A variable set to nothing comes back as "", not
    // null, so PickLanguage has to pass over empty values itself.
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.Environment.find(name);
      return it == c.Environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(PickLanguage(c.Chosen, lookup), c.Expected);
  }
  EXPECT_EQ(LanguageOfLocale("en-GB"), Language::English) << "the browser's way of writing it";
  EXPECT_EQ(ParseLanguage("en"), Language::English);
  EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
  // The chosen language is matched by exact case, and anything else gives an empty optional.
  EXPECT_FALSE(ParseLanguage("EN"));
}

// --------------------------------------------------------------- the layer

TEST(OverlayLayer, BlendsEachPixelOnceWhereBoxesOverlap) {
  Screen screen;
  screen.BackBuffer.Fill(Rgb(0, 0, 200));
  OverlayLayer layer;
  // This box covers x 10 to 29 and y 10 to 19, the next one x 15 to 34 and y 12 to 15. The point
  // (20, 14) therefore lies in both, and (33, 14) only in the second, which is never filled.
  layer.Fill(layer.Use(10, 10, 20, 10), Argb(128, 255, 0, 0));
  layer.Use(15, 12, 20, 4);  // a second box over the first
  layer.Set(40, 40, Opaque(White));  // in no box: never shown
  screen.Overlay = &layer;
  Surface shown;
  ComposeShown(screen, shown);
  EXPECT_EQ(shown.At(20, 14), Blend(Rgb(0, 0, 200), Argb(128, 255, 0, 0)));
  // Alpha 128 leaves 127/255 of the blue: 200 * 127 / 255 is 99.6, rounded to 100, and the red
  // becomes 128. Composing box by box would blend this pixel twice and bring the red to about 192.
  EXPECT_EQ(shown.At(20, 14), Rgb(128, 0, 100));
  EXPECT_EQ(shown.At(33, 14), Rgb(0, 0, 200)) << "a box's transparent pixels";
  EXPECT_EQ(shown.At(40, 40), Rgb(0, 0, 200));
  Surface arcade;
  screen.Compose(arcade);
  EXPECT_EQ(arcade.At(20, 14), Rgb(0, 0, 200)) << "the picture itself holds no overlay";
  // Clearing has to drop both the boxes and the pixels. If old pixels stayed, they would show
  // again as soon as a later frame used a box over them.
  layer.Clear();
  EXPECT_TRUE(layer.Empty());
  EXPECT_EQ(layer.At(20, 14), 0u);
}

TEST(OverlayLayer, ComposesTheSameAtEveryScale) {
  Screen screen;
  // Neighbouring pixels differ in colour, so a composition that is off by one pixel in either
  // direction shows up as wrong pixels instead of passing unseen.
  for (int y = 0; y < Screen::Height; ++y)
    for (int x = 0; x < Screen::Width; ++x) screen.BackBuffer.Set(x, y, Rgb(x & 255, y & 255, 7));
  screen.PanelVisible = true;
  OverlayLayer layer;
  // Each box starts 20 to the right of and 7 below the one before but is 30 by 12, so neighbours
  // share a patch of 10 by 5 pixels. Four more boxes than the layer holds are asked for, to see
  // that what happens then is also the same at every scale.
  for (int i = 0; i < OverlayLayer::MaxBoxes + 4; ++i)  // past the last box too
    layer.Fill(layer.Use(20 * i, 7 * i, 30, 12), Argb(40 + 8 * i, 250, 10 * i, 3));
  screen.Overlay = &layer;
  Surface expected;
  ComposeShown(screen, expected);
  for (const int scale : {2, 3}) {
    // The cast makes the whole product a size_t calculation. ComposeInto takes the row length in
    // pixels, not bytes, which is why Screen::Width * scale is passed below.
    std::vector<Pixel> target(static_cast<size_t>(Screen::Width * scale) * Screen::Height * scale);
    ComposeInto(screen, target.data(), Screen::Width * scale, scale);
    int wrong = 0;
    // A larger picture must be the plain one with each pixel repeated: at scale 3 the target
    // pixels 0, 1 and 2 of a row all match pixel 0. Wrong pixels are counted so that a failure
    // gives one message instead of thousands.
    for (int y = 0; y < Screen::Height * scale; ++y)
      for (int x = 0; x < Screen::Width * scale; ++x)
        wrong += target[static_cast<size_t>(y) * Screen::Width * scale + x] != expected.At(x / scale, y / scale);
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

// ------------------------------------------------------------- the overlay

// A game on the title or in a mode, with an overlay following it frame by
// frame through a machine whose keys the test holds.
struct OverlayFixture : ::testing::Test {
  // The order of these members matters: game is built from machine and from the path of dir, and
  // members are built in the order they are declared. They are also destroyed in reverse, so the
  // game goes before the machine and the directory it uses.
  testing::ScratchDir dir;
  testing::FakePlatform machine;
  Game game{machine, dir.Path()};
  SoundSettings sound;

  // The overlay is handed the address of the fixture's sound settings, so a test changes
  // sound.Muted and the next Frame sees it. It is made anew for each case because it carries
  // timers, the menu row and the keys last seen from frame to frame.
  Overlay Make(Language language) {
    Overlay overlay(language, testing::GameFont());
    overlay.WatchSound(&sound);
    return overlay;
  }
  // One frame: the events the test reported (then cleared), keys as held.
  void Frame(Overlay& overlay) {
    // The overlay must see the events before they are cleared, and clearing makes each reported
    // event count for one frame. The keys are not touched here: a key set in machine.Keys stays
    // held until the test lets it go.
    overlay.FollowFrame(game);
    game.Events.Clear();
  }
  // Composes the picture together with the overlay at the moment of the call. A test that fills
  // the back buffer after a Frame therefore sees the new picture under the overlay drawn before
  // it.
  Surface Shown() const {
    Surface out;
    ComposeShown(game.Picture, out);
    return out;
  }
  // Looks for the text in exactly this ink and zoom, so the same words in another colour or size
  // do not count. A narrow region also checks the place, and the default region is the whole 768
  // by 512 picture.
  bool Shows(const std::string& text, Pixel ink, int zoom, LayerBox region = {0, 0, 768, 512}) const {
    const Surface out = Shown();
    return testing::FindText(out, out.Width(), out.Height(), text, ink, zoom, region).has_value();
  }
};

TEST_F(OverlayFixture, ShowsEachKindOfGameEndOverTheTitleForAboutFourSeconds) {
  struct Case {
    GameEnd End;
    int16_t Mode;
    int32_t Score, Best;
    int16_t Runs0, Runs1;
    const char* Japanese;
    const char* English;
    bool NewBest;
  };
  // NewBest needs a score above the best: 301 against 300 is one, 120 against 300 is not, and a
  // game left early counts too, as 55 against 50 shows. Baseball and the scroller keep no best, so
  // 15000 against 0 still says nothing.
  const Case cases[] = {
      {GameEnd::GameOver, ModeStages, 120, 300, 0, 0, "ゲームオーバー  スコア 120", "Game over  Score 120", false},
      {GameEnd::GameOver, ModeStages, 301, 300, 0, 0, "ゲームオーバー  スコア 301", "Game over  Score 301", true},
      {GameEnd::GameOver, ModeBlockCount, 9, 4, 0, 0, "ゲームオーバー  ブロック数 9", "Game over  Blocks 9", true},
      {GameEnd::AllCleared, ModeHybrid, 800, 900, 0, 0, "全ステージクリア!  スコア 800", "All stages cleared!  Score 800",
       false},
      {GameEnd::BaseballWon, ModeBaseball, 3, 0, 3, 2, "先攻 3 - 2 後攻  先攻の勝ち!",
       "Visitors 3 - 2 Home  The visitors win!", false},
      {GameEnd::BaseballLost, ModeBaseball, 1, 0, 1, 4, "先攻 1 - 4 後攻  後攻の勝ち!",
       "Visitors 1 - 4 Home  The home side wins!", false},
      {GameEnd::ScrollerGoal, ModeScroller, 15000, 0, 0, 0, "ゴール!", "Goal!", false},
      {GameEnd::Quit, ModeExtra, 55, 50, 0, 0, "中断  スコア 55", "Game left  Score 55", true},
      {GameEnd::Quit, ModeBaseball, 0, 0, 0, 1, "中断  先攻 0 - 1 後攻", "Game left  Visitors 0 - 1 Home", false},
      {GameEnd::Quit, ModeScroller, 700, 0, 0, 0, "中断", "Game left", false},
  };
  for (const Language language : {Language::Japanese, Language::English}) {
    for (const Case& c : cases) {
      const std::string line = language == Language::English ? c.English : c.Japanese;
      SCOPED_TRACE(line);
      Overlay overlay = Make(language);
      // By the time the end is reported the game is already back on the title, so the mode that
      // ended has to come from the event and not from the state.
      game.State.GameMode = ModeTitle;
      game.State.Teams[0].Runs = c.Runs0;
      game.State.Teams[1].Runs = c.Runs1;
      // After the kind of end come the score, the mode that ended and the best score the result is
      // compared with.
      game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(c.End), c.Score, c.Mode, c.Best);
      Frame(overlay);
      const int zoom = 2;
      EXPECT_TRUE(Shows(line, InkWhite, zoom, {0, 270, 768, 90}));
      EXPECT_EQ(Shows(Say(Words::NewBest, language), InkGold, zoom, {0, 270, 768, 90}), c.NewBest);
      // Starts at 1 because the Frame above was the first one to show the line. After this loop
      // the line has been up for ResultFrames frames, and the next Frame must take it away.
      for (int f = 1; f < ResultFrames; ++f) Frame(overlay);
      EXPECT_TRUE(Shows(line, InkWhite, zoom, {0, 270, 768, 90})) << "still there on its last frame";
      Frame(overlay);
      EXPECT_FALSE(Shows(line, InkWhite, zoom, {0, 270, 768, 90})) << "gone after it";
    }
  }
}

// A count past 32,767 against the whole best the title read, as the save
// judges it, not against the 16 bits the panel shows.
TEST_F(OverlayFixture, ANewBestIsJudgedAgainstTheWholeBestTheTitleRead) {
  using Found = BestScoreRead::Found;
  // The count 38957 is chosen to lie above 32767 and below 40000: judged by the 16-bit number it
  // would be a new best, judged by the whole one it is not. A missing or malformed file counts as
  // no best at all, while an unreadable one rules a new best out.
  const struct {
    const char* What;
    Found Read;
    int64_t Best;
    int32_t Count;
    bool NewBest;
  } cases[] = {
      {"under a best of 40000", Found::Number, 40000, 38957, false},
      {"over it", Found::Number, 40000, 40001, true},
      {"no file yet", Found::Nothing, 0, 38957, true},
      {"a file that holds no number", Found::Malformed, 0, 38957, true},
      {"a file that cannot be read, so nothing is saved", Found::Unreadable, 0, 38957, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Overlay overlay = Make(Language::English);
    game.State.GameMode = ModeTitle;
    // The mode stored with the best is the same one the event names below, so the number belongs
    // to the game that ended.
    game.ChosenBest = BestScoreRead{c.Read, c.Best, "", ModeBlockCount};
    // The event still carries 32767, the highest a 16-bit best can hold. The overlay must take the
    // number from ChosenBest instead.
    game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(GameEnd::GameOver), c.Count, ModeBlockCount,
                       32767);
    Frame(overlay);
    EXPECT_EQ(Shows(Say(Words::NewBest, Language::English), InkGold, 2, {0, 270, 768, 90}), c.NewBest);
  }
}

TEST_F(OverlayFixture, NamesTheSettingsFilesSkippedLinesForAFewSeconds) {
  const std::vector<SkippedLine> skipped = {
      {3, "[display] fit takes yes or no, not 'perhaps'"},
      {5, "[sound] has no setting 'loudness'"},
      {9, "[keys] left: there is no key named '" + std::string(200, 'Q') + "'"},  // cut to the picture's width
      {12, "[keys] has no setting 'jump'"},
      {14, "[game] has no setting 'speed'"},
  };
  const LayerBox foot{0, 400, 768, 112};
  for (const Language language : {Language::English, Language::Japanese}) {
    SCOPED_TRACE(language == Language::English ? "English" : "Japanese");
    const std::vector<std::string> said = SkippedSettingsText(language, skipped);
    // Five skipped lines give four lines of text: the first three are named and the last one
    // counts the rest, 5 - 3 = 2.
    ASSERT_EQ(said.size(), 4u);
    if (language == Language::English) {
      EXPECT_EQ(said[0], "settings.ini line 3 skipped: [display] fit takes yes or no, not 'perhaps'");
      EXPECT_EQ(said[3], "and 2 more skipped");
    } else {
      EXPECT_EQ(said[1], "settings.ini の 5 行目を飛ばしました: [sound] has no setting 'loudness'");
      EXPECT_EQ(said[3], "あと 2 行も飛ばしました");
    }
    Overlay overlay = Make(language);
    game.State.GameMode = ModeTitle;
    overlay.TellSkippedSettings(skipped);
    Frame(overlay);
    // The line at index 2 is left out because its 200 letters do not fit the picture's width, so
    // it could not be found whole.
    for (const size_t i : {0, 1, 3}) EXPECT_TRUE(Shows(said[i], InkWhite, 1, foot)) << said[i];
    // Only the start of the cut line is looked for. The count is in bytes: in Japanese the 40
    // bytes are 19 up to the space after the 9, then seven characters of three bytes, so the cut
    // falls between characters. Another length or line number could split one and break the
    // search.
    EXPECT_TRUE(Shows(said[2].substr(0, 40), InkWhite, 1, foot));
    // The Frame above was the first of the SkippedSettingsFrames, hence the start at 1.
    for (int f = 1; f < SkippedSettingsFrames; ++f) Frame(overlay);
    EXPECT_TRUE(Shows(said[0], InkWhite, 1, foot)) << "still there on its last frame";
    Frame(overlay);
    EXPECT_FALSE(Shows(said[0], InkWhite, 1, foot)) << "gone after it";
  }
  // A file without skipped lines says nothing.
  Overlay quiet = Make(Language::English);
  // An empty list must not bring up a heading or a count of zero.
  quiet.TellSkippedSettings({});
  Frame(quiet);
  EXPECT_FALSE(Shows("skipped", InkWhite, 1, foot));
}

TEST_F(OverlayFixture, HoldsTheScrollersLastPictureWithOutForASecondOfTheTitle) {
  Overlay overlay = Make(Language::Japanese);
  game.State.GameMode = ModeTitle;  // the scroller ended this frame
  // This green stands for the scroller's last picture. The overlay has to keep its own copy during
  // the Frame below, because the title paints over the back buffer from the next frame on.
  game.Picture.BackBuffer.Fill(Rgb(10, 90, 30));
  game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(GameEnd::ScrollerOut), 4000, ModeScroller, 0);
  Frame(overlay);
  for (int f = 0; f < OutHoldFrames; ++f) {
    game.Picture.BackBuffer.Fill(Rgb(200, 200, 255));  // the title's own picture
    // Checked before this round's Frame, so OutHoldFrames frames have passed: the one that
    // reported the end and OutHoldFrames - 1 in the loop. The back buffer is already in the
    // title's colour, so the green can come from nowhere but the overlay.
    if (f == OutHoldFrames - 1) {
      EXPECT_TRUE(Shows("アウト", InkRed, 3));
      // A point near the bottom right corner, clear of the words, so it shows the held picture
      // itself.
      EXPECT_EQ(Shown().At(600, 500), Rgb(10, 90, 30)) << "the last picture stands";
    }
    Frame(overlay);
  }
  EXPECT_FALSE(Shows("アウト", InkRed, 3));
  EXPECT_EQ(Shown().At(600, 500), Rgb(200, 200, 255)) << "then the title shows";
  // After the hold the same word stays as the ordinary result line, now white and smaller, in the
  // band where the other results stand.
  EXPECT_TRUE(Shows("アウト", InkWhite, 2, {0, 270, 768, 90})) << "with the result line";
  Surface arcade;
  game.Picture.Compose(arcade);
  EXPECT_EQ(arcade.At(600, 500), Rgb(200, 200, 255)) << "the arcade picture was never drawn into";
}

TEST_F(OverlayFixture, FlashesMissWhereTheBallWasLostAndThenShowsNothing) {
  Overlay overlay = Make(Language::English);
  game.State.GameMode = ModeStages;
  // The overlay has to remember the ball's place from the frame before. When the loss is reported
  // the ball is already back at 256, yet the word must stand around x 100, inside the region from
  // 40 to 160.
  game.State.Ball.X = 100;
  Frame(overlay);
  EXPECT_EQ(game.Picture.Overlay, nullptr) << "nothing to show: nothing to compose";
  game.State.Ball.X = 256;  // the ball is put back on the bat as the life goes
  game.Events.Report(GameEvent::BallLost);
  Frame(overlay);
  EXPECT_TRUE(Shows("Miss", InkRed, 2, {40, 360, 120, 60})) << "over where the ball fell";
  // Counts the frame just checked; the loop adds the other MissFrames - 1. In the dark phases of
  // the blinking the picture has no overlay at all, which is what the count goes by.
  int shown = 1;
  for (int f = 1; f < MissFrames; ++f) {
    Frame(overlay);
    shown += game.Picture.Overlay != nullptr;
  }
  EXPECT_GT(shown, MissFrames / 2) << "it blinks, mostly on";
  EXPECT_LT(shown, MissFrames);
  // One frame past MissFrames. Since a null overlay during the blinking could also be a dark
  // phase, this check means the end only because the count of frames is exact.
  Frame(overlay);
  EXPECT_EQ(game.Picture.Overlay, nullptr);
}

TEST_F(OverlayFixture, MarksADemoAllAlongAndAContinuedGameForAWhile) {
  for (const Language language : {Language::Japanese, Language::English}) {
    Overlay overlay = Make(language);
    game.State.GameMode = ModeStages;
    game.IsDemo = false;
    Frame(overlay);
    EXPECT_FALSE(Shows(Say(Words::Demo, language), InkGold, 2));
    game.IsDemo = true;
    // Far more than a passing mark needs, to show that the demo's mark has no timer and depends on
    // IsDemo alone.
    for (int f = 0; f < 300; ++f) Frame(overlay);
    EXPECT_TRUE(Shows(Say(Words::Demo, language), InkGold, 2, {300, 0, 212, 60}));
    game.IsDemo = false;

    // The mark for a continued game starts from this event and not from the state, so it is
    // reported once and then has to last ContinuedFrames frames by itself.
    game.Events.Report(GameEvent::TitleContinue, ModeStages);
    Frame(overlay);
    EXPECT_TRUE(Shows(Say(Words::Continued, language), InkGold, 1, {0, 30, 200, 40}));
    for (int f = 1; f < ContinuedFrames; ++f) Frame(overlay);
    EXPECT_TRUE(Shows(Say(Words::Continued, language), InkGold, 1, {0, 30, 200, 40}));
    Frame(overlay);
    // Nothing at all is left to compose, which also shows that the demo's mark went when IsDemo
    // was turned off.
    EXPECT_EQ(game.Picture.Overlay, nullptr);
  }
}

TEST_F(OverlayFixture, MarksAChangeOfMuteForAboutASecond) {
  Overlay overlay = Make(Language::Japanese);
  game.State.GameMode = ModeStages;
  // The first Frame takes the setting as it finds it. Only a change between two frames is
  // announced, so a game started with the sound off does not open with a mark.
  sound.Muted = true;  // muted from the start: nothing to say
  Frame(overlay);
  EXPECT_EQ(game.Picture.Overlay, nullptr);
  sound.Muted = false;
  Frame(overlay);
  EXPECT_TRUE(Shows("音あり", InkWhite, 1, {0, 0, 200, 60}));
  sound.Muted = true;
  Frame(overlay);
  // The second change comes while the first mark still stands. It must replace the words at once
  // and run for its own SoundMarkFrames, counted from this frame.
  EXPECT_TRUE(Shows("消音", InkWhite, 1, {0, 0, 200, 60}));
  for (int f = 1; f < SoundMarkFrames; ++f) Frame(overlay);
  EXPECT_TRUE(Shows("消音", InkWhite, 1, {0, 0, 200, 60}));
  Frame(overlay);
  EXPECT_EQ(game.Picture.Overlay, nullptr);
}

TEST_F(OverlayFixture, PutsTheKeysThatResumeOrLeaveUnderThePausedMarker) {
  for (const Language language : {Language::Japanese, Language::English}) {
    Overlay overlay = Make(language);
    Frame(overlay);
    // The picture holds a pointer to the overlay's own note, not a copy, so the overlay has to
    // outlive any use of that pointer.
    ASSERT_EQ(game.Picture.PauseNote, &overlay.PauseNote());
    Surface paused(Screen::Width, Screen::Height, Rgb(0, 80, 0));
    // The marker is drawn first and the note laid over it. The note must begin below the marker's
    // box, so it is looked for only in the 40 rows directly beneath.
    DrawPausedMarker(paused);
    LayOver(paused, overlay.PauseNote());
    const MarkerBox box = PausedMarkerBox();
    const LayerBox under{0, box.Y + box.Height, 512, 40};
    EXPECT_TRUE(testing::FindText(paused, 768, 512, WithKeys(Say(Words::PauseKeys, language), {}, language), InkWhite, 1, under));
  }
}

// Every text that names a key names the one bound: the title's line of
// keys (the title's own keys for the tables and the daily game too), the
// help, the pause marker's keys; a pad's buttons while a pad is the input.
TEST_F(OverlayFixture, TheTextsNameTheKeysBoundOrThePadsButtons) {
  // Where several keys are bound the first one is named, so Space and not Z. Names appear with a
  // capital first letter: "return" becomes Return and "a" becomes A. Keys not set here keep their
  // default names, as Esc, Up, Down and X do in the cases below.
  KeyLabels rebound;
  rebound.Keys.Of(GameKey::Button1) = {"Space", "Z"};
  rebound.Keys.Of(GameKey::Pause) = {"return"};
  rebound.Keys.Of(GameKey::Left) = {"a"};
  rebound.Keys.Of(GameKey::Right) = {"D"};
  rebound.Keys.Of(GameKey::Tables) = {"F5"};
  rebound.Keys.Of(GameKey::Daily) = {"y"};
  // Only one button is renamed. The pause text then says Start from the pad's defaults, while Esc,
  // T and G remain, since those are named as keyboard keys even with a pad.
  KeyLabels pad;
  pad.PadIsInput = true;
  pad.Pad.Of(PadKey::Button1) = "x";
  struct Case {
    const char* Name;
    KeyLabels Labels;
    Language Speaks;
    const char* KeyLine;  // parts of the title's line of keys
    const char* TablesKey;
    const char* DailyKey;
    const char* Help;     // a line of a stage game's help
    const char* PauseNote;
  };
  const Case cases[] = {
      {"the defaults", {}, Language::Japanese, "Z 決定", "T ランキング", "G 今日のゲーム", "↓+X 速いスイング",
       "P で再開 / Esc でタイトルへ"},
      {"rebound", rebound, Language::Japanese, "Space 決定", "F5 ランキング", "Y 今日のゲーム", "A/D 打者を動かす",
       "Return で再開 / Esc でタイトルへ"},
      {"rebound, in English", rebound, Language::English, "A/D/Up/Down move", "F5 top ten", "Y daily game",
       "Down+X fast swing  Up+Space rise", "Return resumes / Esc to the title"},
      // The title's own keys are the keyboard's, pad or not.
      {"a pad", pad, Language::English, "X start", "T top ten", "G daily game", "X bunt: sends",
       "Start resumes / Esc to the title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Overlay overlay = Make(c.Speaks);
    overlay.NameKeys(c.Labels);
    // A fresh state stands on the title, whose line of keys is checked first. The case before
    // ended in a stage game with the help open, and clearing the keys makes sure that its F1 is
    // not carried over.
    game.State = GameState{};
    machine.Keys.clear();
    Frame(overlay);
    for (const char* part : {c.KeyLine, c.TablesKey, c.DailyKey}) EXPECT_TRUE(Shows(part, InkWhite, 1, {0, 0, 768, 32})) << part;
    Surface paused(Screen::Width, Screen::Height, Rgb(0, 80, 0));
    // The marker itself is not drawn here, so the note is looked for across the whole game area
    // and not at an exact place.
    LayOver(paused, overlay.PauseNote());
    EXPECT_TRUE(testing::FindText(paused, 768, 512, c.PauseNote, InkWhite, 1, {0, 0, 512, 512}));
    game.State.GameMode = ModeStages;
    // F1 is pressed for one frame and let go in the next. The help must stay open by itself after
    // that.
    machine.Keys[VkF1] = true;
    Frame(overlay);
    machine.Keys.clear();
    Frame(overlay);
    ASSERT_EQ(overlay.Stands(), Standing::Help);
    EXPECT_TRUE(Shows(c.Help, InkWhite, 1));
  }
}

TEST_F(OverlayFixture, HelpShowsEveryBlockWithItsOwnPictureFromTheSheet) {
  Overlay overlay = Make(Language::Japanese);
  Surface& blocks = game.Sheets.Picblockbmp[0];
  // Each kind has its own 64 by 16 strip, side by side in the upper half of the sheet. Red tells
  // the kind, green the column and blue the row: kind 3 starts with (30, 0, 0) and ends at its
  // lower right pixel with (30, 252, 240).
  blocks = Surface(64 * 21, 32, Black);
  for (int kind = 1; kind <= 21; ++kind)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) blocks.Set(64 * (kind - 1) + x, y, Rgb(kind * 10, x * 4, y * 16));
  game.State.GameMode = ModeStages;
  // One frame without keys comes first, so that F1 counts as newly pressed in the next.
  Frame(overlay);
  machine.Keys[VkF1] = true;
  Frame(overlay);
  ASSERT_EQ(overlay.Stands(), Standing::Help);
  machine.Keys[VkF1] = false;
  std::vector<int> seen;
  for (int page = 0; page < Overlay::HelpPages; ++page) {
    Frame(overlay);
    const Surface shown = Shown();
    for (int kind = 1; kind <= 21; ++kind) {
      // The top-left pixel of the kind's picture, and the rest of it beside.
      for (int y = 0; y + 16 <= 512; ++y) {
        // Two opposite corners identify a picture: both must have the kind's colours and stand
        // exactly 63 columns and 15 rows apart. That shows the strip was copied whole and
        // unscaled. The pictures are expected at x 40, so moving the help's column means changing
        // this number.
        if (shown.At(40, y) == Rgb(kind * 10, 0, 0) && shown.At(40 + 63, y + 15) == Rgb(kind * 10, 252, 240)) {
          seen.push_back(kind);
          EXPECT_TRUE(testing::FindText(shown, 768, 512, BlockMeaning(kind, Language::Japanese), InkWhite, 1,
                                        {100, y - 4, 668, 24}))
              << "kind " << kind << "'s line stands beside its picture";
        }
      }
    }
    // Right is held for the frame that draws the second page and let go after it. This is enough
    // for two pages; with a third, the key would have to be let go and pressed again.
    machine.Keys[VkRight] = page == 0;
  }
  // Sorted because unique only finds equal neighbours. A size of 21 with no duplicates, out of
  // kinds 1 to 21, means each block was shown exactly once over all the pages.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen.size(), 21u);
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST_F(OverlayFixture, TheTitleNamesTheStageXContinuesFromBesideItsRowAndInTheKeyLine) {
  // Row -1 is the extra stages, row 0 the normal ones, row 1 the block count.
  const int16_t extra = -1, normal = 0, blockCount = 1;
  for (const Language language : {Language::Japanese, Language::English}) {
    const bool english = language == Language::English;
    const std::string normalTag = english ? "continue 3" : "つづき 3";
    const std::string extraTag = english ? "continue 2" : "つづき 2";
    const std::string keysFromThree = english ? "X from stage 3" : "X ステージ 3 から";
    const LayerBox keyLine{0, 0, 768, 32};
    // The tag starts where the row's own label ends, which depends on the language, and sits 30
    // below the row's cursor position. Searching just there ties each tag to its row.
    const auto underRow = [&](int16_t row) {
      return LayerBox{TitleLabelEnd(row, language), TitleCursorY(row) + 30, 200, 30};
    };
    Overlay overlay = Make(language);
    game.State.GameMode = ModeTitle;
    game.Reached = StagesReached{};
    // Zero means that there is nothing to continue. The normal and extra stages get different
    // numbers, so a tag put beside the wrong row would be noticed.
    game.Reached.Stage = {3, 0, 2, 0};  // stages, uniform, extra, hybrid
    game.State.Title.Cursor = normal;
    Frame(overlay);
    EXPECT_TRUE(Shows(normalTag, InkWhite, 1, underRow(normal)));
    EXPECT_TRUE(Shows(extraTag, InkWhite, 1, underRow(extra)));
    EXPECT_TRUE(Shows(keysFromThree, InkWhite, 1, keyLine));

    // A row with nothing to continue names the swing as ever.
    game.State.Title.Cursor = blockCount;
    Frame(overlay);
    // The line of keys follows the row under the cursor, unlike the tags, which are shown for
    // every row that has a stage to continue.
    EXPECT_FALSE(Shows(keysFromThree, InkWhite, 1, keyLine));
    EXPECT_TRUE(Shows(WithKeys(Say(Words::TitleControls, language), {}, language), InkWhite, 1, keyLine));
    EXPECT_TRUE(Shows(normalTag, InkWhite, 1, underRow(normal))) << "the tags stay wherever the cursor is";

    // A game that clears the last stage forgets its continue: the tag goes.
    game.Reached.Stage = {0, 0, 2, 0};
    // The cursor goes back to the normal row, so the missing text is due to the forgotten stage
    // and not to the row. The extra row's tag must be unaffected.
    game.State.Title.Cursor = normal;
    Frame(overlay);
    EXPECT_FALSE(Shows(normalTag, InkWhite, 1, underRow(normal)));
    EXPECT_FALSE(Shows(keysFromThree, InkWhite, 1, keyLine));
    EXPECT_TRUE(Shows(extraTag, InkWhite, 1, underRow(extra)));
  }
}

// With the assist on, the title marks the speed beside the line of keys,
// shows each mode's best of that speed, and a game's result says the
// speed; a row with stages to choose from shows the one chosen.
TEST_F(OverlayFixture, TheTitleShowsTheGameSpeedItsBestsAndTheStageChosen) {
  // Each speed has its own best score file. The two numbers differ, so the picture shows which
  // file was read, and at any one speed only one of them may appear.
  testing::WriteFile(dir.Path() / "user_data" / "打点王.txt", "123\r\n");
  testing::WriteFile(dir.Path() / "user_data" / "アシスト70_打点王.txt", "456\r\n");
  const int16_t normal = 0;
  for (const Language language : {Language::Japanese, Language::English}) {
    const bool english = language == Language::English;
    SCOPED_TRACE(english ? "en" : "ja");
    const LayerBox top{0, 0, 768, 60};
    const LayerBox bestOfNormal{TitleLabelEnd(normal, language), TitleCursorY(normal), 120, 48};
    const LayerBox underNormal{TitleLabelEnd(normal, language) - 10, TitleCursorY(normal) + 30, 260, 30};
    for (const int16_t speed : {int16_t{100}, int16_t{70}}) {
      SCOPED_TRACE(speed);
      game.Speed = speed;
      // Both are emptied for each speed, because the round before left stage 4 chosen and the
      // first check needs a row with nothing to choose from.
      game.Highest = StagesReached{};
      game.ChosenStage = StagesReached{};
      Overlay overlay = Make(language);
      game.State.GameMode = ModeTitle;
      game.State.Title.Cursor = normal;
      Frame(overlay);
      EXPECT_EQ(Shows("70 %", InkGold, 1, top), speed == 70);
      EXPECT_EQ(Shows("456", InkGold, 1, bestOfNormal), speed == 70);
      EXPECT_EQ(Shows("123", InkGold, 1, bestOfNormal), speed == 100);
      const std::string fourth = english ? "← stage 4 →" : "← ステージ 4 →";
      EXPECT_FALSE(Shows(fourth, InkGold, 1, underNormal)) << "nothing to choose yet";

      // With stages up to 6 reached and 4 chosen, the row shows the chosen number and not the
      // highest.
      game.Highest.Stage = {6, 0, 0, 0};
      game.ChosenStage.Stage = {4, 0, 0, 0};
      Frame(overlay);
      EXPECT_TRUE(Shows(fourth, InkGold, 1, underNormal));

      game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(GameEnd::GameOver), 120, ModeStages, 0);
      Frame(overlay);
      const std::string result = english ? "Game over  Score 120" : "ゲームオーバー  スコア 120";
      // This holds at both speeds, since the speed is added after the score. The longer text below
      // tells whether it is there: at 100 the line must end with the score.
      EXPECT_TRUE(Shows(result, InkWhite, 2, {0, 270, 768, 90}));
      EXPECT_EQ(Shows(result + "  70 %", InkWhite, 2, {0, 270, 768, 90}), speed == 70);
    }
  }
  game.Speed = 100;
}

TEST_F(OverlayFixture, TheScrollersHelpShowsItsKeysAndItsEnemiesWithTheirPicturesOnOnePage) {
  // Each enemy's first frame in its own colours, its mask black but for
  // the frame's top-left pixel, where the help's plate must show through.
  Surface& chars = game.Sheets.Piccharbmp[0];
  Surface& mask = game.Sheets.Piccharbmp[1];
  // The frame used for kind k starts at x 64 * k + 288. The last kind, 10, fills 928 to 959,
  // inside the width of 992.
  chars = Surface(64 * 11 + 288, 32, Black);
  mask = Surface(64 * 11 + 288, 32, White);
  // Red tells the kind in steps of 20, green the column and blue the row. Kind 10 with column and
  // row 31 gives (200, 248, 248), so no channel overflows.
  const auto colour = [](int kind, int x, int y) { return Rgb(kind * 20, x * 8, y * 8); };
  for (int kind = ActorWalker; kind <= ActorFleer; ++kind)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        chars.Set(64 * kind + 288 + x, y, colour(kind, x, y));
        // Black in the mask lets the picture's pixel through and white keeps what is behind it.
        // Only the frame's pixel (0, 0) stays white.
        if (x + y > 0) mask.Set(64 * kind + 288 + x, y, Black);
      }
  for (const Language language : {Language::Japanese, Language::English}) {
    Overlay overlay = Make(language);
    game.State.GameMode = ModeScroller;
    machine.Keys[VkF1] = false;
    Frame(overlay);
    machine.Keys[VkF1] = true;
    Frame(overlay);
    machine.Keys[VkF1] = false;
    Frame(overlay);
    ASSERT_EQ(overlay.Stands(), Standing::Help);
    const Surface shown = Shown();
    for (const char* line : ModeControls(ModeScroller, language))
      EXPECT_TRUE(Shows(WithKeys(line, {}, language), InkWhite, 1)) << line;
    EXPECT_FALSE(Shows(BlockMeaning(1, language), InkWhite, 1)) << "the scroller has no blocks";
    std::vector<int> seen;
    for (int y = 0; y + 32 <= 512; ++y) {
      for (int x = 0; x + 32 <= 768; ++x) {
        const Pixel corner = shown.At(x, y);
        // The kind is read back from the second pixel, as the first one is transparent: a red of
        // 60 gives 60 / 20 = 3. The exact colours of that pixel and of the lower right one are
        // then compared, so a chance red elsewhere in the picture is not taken for an enemy.
        const int kind = static_cast<int>(shown.At(x + 1, y) >> 16) / 20;
        if (kind < ActorWalker || kind > ActorFleer || shown.At(x + 1, y) != colour(kind, 1, 0) ||
            shown.At(x + 31, y + 31) != colour(kind, 31, 31))
          continue;
        seen.push_back(kind);
        EXPECT_NE(corner, colour(kind, 0, 0)) << "the mask's white leaves the plate";
        EXPECT_TRUE(testing::FindText(shown, 768, 512, EnemyMeaning(kind, language), InkWhite, 1, {x + 32, y, 340, 32}))
            << "kind " << kind << "'s line stands beside its picture";
      }
    }
    // The scan runs row by row from left to right, so each pair is one line of the help: kinds 1
    // to 5 go down the left column and 6 to 10 down the right.
    EXPECT_EQ(seen, (std::vector<int>{1, 6, 2, 7, 3, 8, 4, 9, 5, 10})) << "two columns of five";

    // One page: right stays on it, and Z closes the help.
    machine.Keys[VkRight] = true;
    Frame(overlay);
    machine.Keys[VkRight] = false;
    Frame(overlay);
    EXPECT_EQ(overlay.HelpPage(), 0);
    // On the last page Z closes the help, but the game stays held while the key is down. The
    // second Frame, with Z let go, is what brings Standing::Nothing.
    machine.Keys[VkZ] = true;
    Frame(overlay);
    machine.Keys[VkZ] = false;
    Frame(overlay);
    EXPECT_EQ(overlay.Stands(), Standing::Nothing);
  }
}

TEST_F(OverlayFixture, TheScrollersGaugeFillsAsTheViewNearsTheEndOfTheStage) {
  // The gold pixels along the middle of the bar, over a black picture.
  const auto filled = [&] {
    const Surface shown = Shown();
    int gold = 0;
    // One row is enough, y 20, as the bar is filled evenly from top to bottom. The test compares
    // pixel counts, so other gold on this row would be counted as well.
    for (int x = 0; x < 768; ++x) gold += shown.At(x, 8 + 12) == (InkGold & 0xFFFFFFu);
    return gold;
  };
  Overlay overlay = Make(Language::English);
  game.State.GameMode = ModeScroller;
  // The stage ends at 15000, so 7500 fills half the bar and 3000 a fifth. Values outside the range
  // are held to an empty or a full bar. Going from 15000 back to 3000 shows that the bar follows
  // the view and does not keep its highest point.
  const std::pair<int16_t, int> cases[] = {{0, 0}, {7500, ScrollerGaugeLength / 2}, {15000, ScrollerGaugeLength},
                                           {3000, ScrollerGaugeLength / 5}, {-40, 0}, {20000, ScrollerGaugeLength}};
  for (const auto& [scroll, gold] : cases) {
    game.State.ScrollX = scroll;
    Frame(overlay);
    EXPECT_EQ(filled(), gold) << "ScrollX " << scroll;
  }
  game.State.GameMode = ModeStages;
  Frame(overlay);
  EXPECT_EQ(filled(), 0) << "only the scroller has one";
}

TEST_F(OverlayFixture, ThePromptUnderAWaitingBannerStandsOnABackingBox) {
  // A red that neither the box nor the words use, so any pixel of the picture left untouched can
  // be recognised.
  game.Picture.BackBuffer.Fill(Rgb(255, 0, 0));
  Overlay overlay = Make(Language::Japanese);
  game.State.GameMode = ModeScroller;
  // The goal banner with its wait already over: the prompt belongs to the time when the banner
  // waits for a key, so the ticks are set to FinishWait at once.
  game.State.RunScrollerMode.Goal = 1;
  game.State.RunScrollerMode.GoalTicks = FinishWait;
  Frame(overlay);
  const auto place = PromptPlace(game.State);
  ASSERT_TRUE(place);
  const Surface shown = Shown();
  const std::string prompt = WithKeys(Say(Words::PressZ, Language::Japanese), {}, Language::Japanese);
  const auto at = testing::FindText(shown, 768, 512, prompt, InkWhite, 1,
                                    {place->first - 100, place->second - 4, 200, 30});
  ASSERT_TRUE(at);
  const int width = testing::GameFont().Width(prompt);
  // The box must reach 4 pixels past the words at either side and 2 above and below. The pixels
  // need only differ from pure red, so a box that merely darkens the picture passes too.
  for (int y = at->second - 2; y < at->second + BitmapFont::Height + 2; ++y)
    for (int x = at->first - 4; x < at->first + width + 4; ++x)
      ASSERT_NE(shown.At(x, y), Rgb(255, 0, 0)) << "the picture shows through at " << x << ", " << y;
}

// The menu's and the help's keys, one frame each; a key stays held until
// the next frame lets it go.
TEST_F(OverlayFixture, TheMenuAndTheHelpTakeTheirKeysAndHoldTheGame) {
  struct Step {
    std::vector<int> Held;
    Standing Then;
    int Row;  // the menu's row, or the help's page
  };
  struct Case {
    const char* Name;
    int16_t Mode;
    std::vector<Step> Steps;
    int16_t EndsIn;
  };
  // A key counts on the frame it goes down, not while it is held: Esc held for three frames opens
  // the menu once. A different key is a new press even without an empty frame between, as down and
  // then up shows. With down and Z together the row moves first, so Z chooses the row below.
  const Case cases[] = {
      {"Esc opens the menu and Esc resumes", ModeStages,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkEscape}, Standing::Nothing, 0}}, ModeStages},
      {"Esc held into the menu does not close it", ModeStages,
       {{{VkEscape}, Standing::Menu, 0}, {{VkEscape}, Standing::Menu, 0}, {{VkEscape}, Standing::Menu, 0}},
       ModeStages},
      {"Z on つづける waits for the button to go", ModeBaseball,
       {{{VkEscape}, Standing::Menu, 0},
        {{}, Standing::Menu, 0},
        {{VkZ}, Standing::WaitingForRelease, 0},
        {{VkZ}, Standing::WaitingForRelease, 0},
        {{}, Standing::Nothing, 0}},
       ModeBaseball},
      {"down and Z leave for the title", ModeBlockCount,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkDown}, Standing::Menu, 1},
        {{}, Standing::Menu, 1}, {{VkZ}, Standing::Nothing, 1}},
       ModeTitle},
      {"down and Z together leave too", ModeScroller,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkDown, VkZ}, Standing::Nothing, 1}},
       ModeTitle},
      {"up goes back to つづける", ModeStages,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkDown}, Standing::Menu, 1},
        {{VkUp}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkZ}, Standing::WaitingForRelease, 0}},
       ModeStages},
      {"down past the last row stays there", ModeStages,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkDown}, Standing::Menu, 1}, {{}, Standing::Menu, 1},
        {{VkDown}, Standing::Menu, 2}, {{}, Standing::Menu, 2}, {{VkDown}, Standing::Menu, 2}},
       ModeStages},
      {"Esc opens the title's menu and Esc closes it", ModeTitle,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkEscape}, Standing::Nothing, 0}}, ModeTitle},
      {"the title menu's help opens the help", ModeTitle,
       {{{VkEscape}, Standing::Menu, 0}, {{}, Standing::Menu, 0}, {{VkDown}, Standing::Menu, 1}, {{}, Standing::Menu, 1},
        {{VkDown}, Standing::Menu, 2}, {{}, Standing::Menu, 2}, {{VkZ}, Standing::Help, 0}, {{}, Standing::Help, 0},
        {{VkEscape}, Standing::Nothing, 0}},
       ModeTitle},
      {"F1 opens the help on the title too; Z turns its pages and closes it", ModeTitle,
       {{{VkF1}, Standing::Help, 0}, {{}, Standing::Help, 0}, {{VkZ}, Standing::Help, 1}, {{}, Standing::Help, 1},
        {{VkZ}, Standing::WaitingForRelease, 1}, {{}, Standing::Nothing, 1}},
       ModeTitle},
      {"the arrows turn the help's pages, never past either end; Esc closes it", ModeStages,
       {{{VkF1}, Standing::Help, 0}, {{VkLeft}, Standing::Help, 0}, {{VkRight}, Standing::Help, 1},
        {{}, Standing::Help, 1}, {{VkRight}, Standing::Help, 1}, {{VkEscape}, Standing::Nothing, 1}},
       ModeStages},
      {"F1 closes the help", ModeStages,
       {{{VkF1}, Standing::Help, 0}, {{}, Standing::Help, 0}, {{VkF1}, Standing::Nothing, 0}}, ModeStages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Overlay overlay = Make(Language::Japanese);
    // Every case starts afresh, because some of them end on the title and others leave the help's
    // or the menu's keys held.
    game.State = GameState{};
    game.State.GameMode = c.Mode;
    machine.Keys.clear();
    Frame(overlay);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const Step& step = c.Steps[i];
      // A step lists everything held in its frame. Whatever the step before held and this one does
      // not name is let go.
      machine.Keys.clear();
      for (const int key : step.Held) machine.Keys[key] = true;
      Frame(overlay);
      EXPECT_EQ(overlay.Stands(), step.Then) << "step " << i;
      // The game is also held in WaitingForRelease, when neither menu nor help is open any more.
      // Otherwise the Z that chose to resume would reach the game as a bunt.
      EXPECT_EQ(overlay.HoldsGame(), step.Then != Standing::Nothing) << "step " << i;
      // The row is compared only while the menu or the help stands, so the number given with any
      // other standing has no effect.
      if (step.Then == Standing::Menu) {
        EXPECT_EQ(overlay.MenuRow(), step.Row) << "step " << i;
      }
      if (step.Then == Standing::Help) {
        EXPECT_EQ(overlay.HelpPage(), step.Row) << "step " << i;
      }
    }
    EXPECT_EQ(game.State.GameMode, c.EndsIn);
  }
}

// What the menus ask of the run: the options screen (the menu stands on,
// taking no key held until let go), the program's end, and the title's
// start, which closes the menu and hands the bunt key to the next frame.
TEST_F(OverlayFixture, TheMenusAskTheRunForTheOptionsTheEndAndAStart) {
  struct Case {
    const char* Name;
    int16_t Mode;
    int Row;
    Standing Then;
    bool Options, Quit, HandsZ;
    bool Editor = false;
  };
  // Quit is the last row of the title's menu, wherever that is. The other rows are given as
  // numbers, so inserting a row above them means changing the cases.
  const int quitRow = static_cast<int>(TitleMenu().size()) - 1;
  const Case cases[] = {
      {"start", ModeTitle, 0, Standing::Nothing, false, false, true},
      {"the title's options", ModeTitle, 1, Standing::Menu, true, false, false},
      {"the board editor", ModeTitle, 3, Standing::Nothing, false, false, false, true},
      {"quit", ModeTitle, quitRow, Standing::Menu, false, true, false},
      {"a game's options", ModeStages, 2, Standing::Menu, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Overlay overlay = Make(Language::English);
    game.State = GameState{};
    game.State.GameMode = c.Mode;
    // A press takes two frames, one with the key down and one with it up. Without the second, the
    // next press of the same key would count as still held and the menu would not move.
    auto press = [&](int key) {
      machine.Keys.clear();
      machine.Keys[key] = true;
      Frame(overlay);
      machine.Keys.clear();
      Frame(overlay);
    };
    press(VkEscape);
    for (int i = 0; i < c.Row; ++i) press(VkDown);
    ASSERT_EQ(overlay.MenuRow(), c.Row);
    // Z is set by hand instead of through press, because what was asked has to be read while the
    // key is still down.
    machine.Keys[VkZ] = true;
    Frame(overlay);
    EXPECT_EQ(overlay.Stands(), c.Then);
    EXPECT_EQ(overlay.TakeOptionsAsked(), c.Options);
    EXPECT_EQ(overlay.TakeQuitAsked(), c.Quit);
    EXPECT_EQ(overlay.TakeEditorAsked(), c.Editor);
    // The keys to hand on are a list of frames, each with the keys held in it. A start gives one
    // frame holding Z, and the other choices give no frames at all.
    EXPECT_EQ(overlay.TakeKeysToHand(), c.HandsZ ? std::vector<std::vector<int>>{{VkZ}} : std::vector<std::vector<int>>{});
    // Taking a request also clears it, so the run acts on it once even if it asks on every frame.
    EXPECT_FALSE(overlay.TakeOptionsAsked()) << "asked once";
    EXPECT_EQ(game.State.GameMode, c.Mode) << "the menu itself starts and ends nothing";
    // The bunt key still held chooses nothing more.
    Frame(overlay);
    EXPECT_FALSE(overlay.TakeOptionsAsked());
    EXPECT_FALSE(overlay.TakeQuitAsked());
    EXPECT_FALSE(overlay.TakeEditorAsked());
  }
}

TEST_F(OverlayFixture, ThePausedWindowsWayOutReachesTheTitleThroughTheMenu) {
  Overlay overlay = Make(Language::Japanese);
  game.State.GameMode = ModeHidden;
  Frame(overlay);
  // Each entry holds the keys of one frame, and they have to be played in order and without extra
  // frames, so that presses and releases fall where the menu expects them.
  for (const std::vector<int>& frame : KeysThatLeaveThroughTheMenu()) {
    machine.Keys.clear();
    for (const int key : frame) machine.Keys[key] = true;
    Frame(overlay);
  }
  EXPECT_EQ(game.State.GameMode, ModeTitle);
  EXPECT_EQ(overlay.Stands(), Standing::Nothing);
}

// ---------------------------------------------------------- leaving a game

TEST_F(OverlayFixture, LeavingAGameEndsItAsItsModeEndsIt) {
  struct Case {
    int16_t Mode;
    int32_t Score;
    int16_t BestHeld;
    bool Saved;
  };
  // A score is saved only when it beats the best held: 40 over 30 is, 30 against 30 is not.
  // Baseball and the scroller have no best score to save.
  const Case cases[] = {
      {ModeStages, 40, 30, true},  {ModeStages, 30, 30, false},   {ModeHybrid, 7, 0, true},
      {ModeBlockCount, 5, 9, false}, {ModeBaseball, 0, 0, false}, {ModeScroller, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    // A file saved in an earlier case would otherwise be taken for one written by this case.
    std::filesystem::remove_all(dir.Path() / "user_data");
    game.State = GameState{};
    GameState& s = game.State;
    s.GameMode = c.Mode;
    // These values differ from what leaving must set, so the checks below cannot pass just because
    // nothing was changed: TitleReady goes from 1 to 0, Lives from 0 to 2 and StageNo from 5 to 0.
    s.TitleReady = 1;
    s.Player.Score = c.Score;
    s.Player.Lives = 0;
    s.StageNo = 5;
    const auto slot = BestScoreFor(c.Mode);
    // The slot names the field of GameState that holds the mode's best, as a pointer to member.
    // Modes without a best score have no slot, so it is tested before use.
    if (slot) s.*(slot->Best) = c.BestHeld;
    // The best read on the title is given the same number as the state's field, so both sources
    // agree on whether the score is a new best.
    game.ChosenBest = BestScoreRead{BestScoreRead::Found::Number, c.BestHeld, "", c.Mode};
    // Whatever banner stands then goes with the game.
    s.RunStageMode.OverOn = s.RunStageMode.RoundReady = 1;
    s.RunBlockCountMode.OverOn = s.RunBlockCountMode.Ready = 1;
    s.RunBaseballMode.ResultOn = s.RunBaseballMode.Ready = 1;
    s.RunScrollerMode.Goal = s.RunScrollerMode.Ready = 1;
    game.Events.Clear();
    LeaveGame(game);
    EXPECT_EQ(s.GameMode, ModeTitle);
    EXPECT_EQ(s.TitleReady, 0);
    // Exactly one event may come of it, as the overlay builds its result line from that event. Its
    // Extra names the mode left, since the state already says title.
    ASSERT_EQ(game.Events.List().size(), 1u);
    const FrameEvent& e = game.Events.List()[0];
    EXPECT_EQ(e.Kind, GameEvent::GameEnded);
    EXPECT_EQ(e.Detail, static_cast<int32_t>(GameEnd::Quit));
    EXPECT_EQ(e.Extra, c.Mode);
    const bool written = slot && std::filesystem::exists(dir.Path() / slot->RelativePath);
    EXPECT_EQ(written, c.Saved);
    if (c.Saved) {
      EXPECT_EQ(testing::ReadFile(dir.Path() / slot->RelativePath), BestScoreText(c.Score));
    }
    switch (c.Mode) {
      case ModeBlockCount:
        EXPECT_EQ(s.RunBlockCountMode.Ready, 0);
        EXPECT_EQ(s.RunBlockCountMode.OverOn, 0);
        break;
      case ModeBaseball:
        EXPECT_EQ(s.RunBaseballMode.Ready, 0);
        EXPECT_EQ(s.RunBaseballMode.ResultOn, 0);
        break;
      case ModeScroller:
        EXPECT_EQ(s.RunScrollerMode.Ready, 0);
        EXPECT_EQ(s.RunScrollerMode.Goal, 0);
        break;
      // The stage games share RunStageMode, here the stages and the hybrid. They must also get
      // their lives and first stage back, so that the next game does not begin where this one was
      // left.
      default:
        EXPECT_EQ(s.RunStageMode.RoundReady, 0);
        EXPECT_EQ(s.RunStageMode.OverOn, 0);
        EXPECT_EQ(s.Player.Lives, 2);
        EXPECT_EQ(s.StageNo, 0);
        break;
    }
  }
  game.Events.Clear();
  // The last case left the game on the title, where there is nothing to end, so a further call
  // must report nothing.
  LeaveGame(game);  // on the title
  EXPECT_TRUE(game.Events.List().empty());
}

}  // namespace
}  // namespace pomute
