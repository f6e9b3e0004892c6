// The player's own board sets: made whole or not at all, listed with what
// is wrong with a damaged one (and nothing of it deleted), written as one
// file and taken back in, and the broken files refused with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "boardsets/board_set.h"
#include "editor/set_import.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Reads the stage files from the data folder named at build time, in the order of StageFileNames,
// so index i means the same series in the texts, the file names and the boards in the tests below.
std::array<std::string, SetSeries> ShippedTexts() {
  std::array<std::string, SetSeries> texts;
  for (int i = 0; i < SetSeries; ++i)
    texts[static_cast<size_t>(i)] = ReadFile(std::filesystem::path(POMUTE_DATA_DIR) / "データ" / StageFileNames[i]);
  return texts;
}

// Sorted, because a directory iterator promises no order and the tests compare whole lists. With
// the error code passed in, a folder that does not exist gives an empty list instead of an
// exception.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The members are initialised in the order written, and `boards` is built from `dir`, so `dir` has
// to stay first. The boards folder is only named here, not made: the first CreateBoardSet has to
// make it.
struct PlayerSets : ::testing::Test {
  testing::ScratchDir dir;
  std::filesystem::path boards = dir.Path() / "boards";
  std::array<std::string, SetSeries> shipped = ShippedTexts();
};

TEST_F(PlayerSets, ANewSetHoldsTheShippedFilesByteForByteAndIsListedPlayable) {
  std::string error;
  ASSERT_TRUE(CreateBoardSet(boards, "my boards", "Kim", shipped, error)) << error;
  for (int i = 0; i < SetSeries; ++i)
    EXPECT_EQ(ReadFile(boards / "my boards" / StageFileNames[i]), shipped[static_cast<size_t>(i)]) << i;
  // Compared with what SetInfoText gives for the same name and author, so the test does not carry
  // its own copy of the layout.
  EXPECT_EQ(ReadFile(boards / "my boards" / SetInfoFile), SetInfoText("my boards", "Kim"));
  // Nothing half-made is left beside it.
  EXPECT_EQ(Entries(boards), std::vector<std::string>{"my boards"});

  const auto sets = ListBoardSets(boards);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_TRUE(sets[0].Playable()) << sets[0].Error;
  EXPECT_EQ(sets[0].Name, "my boards");
  EXPECT_EQ(sets[0].Author, "Kim");
  const BoardSet fromProgram = ReadShippedSet(POMUTE_DATA_DIR);
  ASSERT_TRUE(fromProgram.Playable()) << fromProgram.Error;
  // The copy has a name and author of its own, yet its digest must be that of the program's
  // folder: it stands for the boards alone.
  EXPECT_EQ(sets[0].Digest, fromProgram.Digest);

  // A name taken is refused, and what is there stays.
  auto other = shipped;
  // The second attempt carries a different first series, so that if the refused call wrote
  // anything, file 0 would no longer equal shipped[0].
  other[0] = testing::PlainStageFile(22);
  EXPECT_FALSE(CreateBoardSet(boards, "my boards", "Lee", other, error));
  EXPECT_NE(error.find("there already"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(boards / "my boards" / StageFileNames[0]), shipped[0]);
  EXPECT_EQ(Entries(boards), std::vector<std::string>{"my boards"});
  // A taken name gets a number at its end, starting with 2.
  EXPECT_EQ(FreshSetName(boards, "my boards"), "my boards-2");
}

TEST_F(PlayerSets, TheDigestFollowsTheBoardsNotTheLayoutOfTheFiles) {
  SetBoards a, b;
  std::string error;
  const std::array<std::string, SetSeries> names{"a", "b", "c"};
  ASSERT_TRUE(ReadBoards(shipped, names, a, error)) << error;
  auto relaid = shipped;
  // The line breaks of one series become spaces, one byte for one byte: the same values in the
  // same order, only laid out differently, so the digest must not move.
  for (char& c : relaid[1]) {
    if (c == '\n') c = ' ';
  }
  ASSERT_TRUE(ReadBoards(relaid, names, b, error)) << error;
  EXPECT_EQ(DigestOfBoards(a), DigestOfBoards(b));
  // A 1 becomes 2 and anything else becomes 1 (0 gives 1, 2 gives 1), so the cell changes whatever
  // the shipped board holds. That one cell must be enough for another digest.
  b.Series[2][11].Kind[0] = static_cast<int16_t>(b.Series[2][11].Kind[0] == 1 ? 2 : 1);  // a spare board
  EXPECT_NE(DigestOfBoards(a), DigestOfBoards(b));
  GameState s;
  // Boards placed in a game must give the digest they had as a set, so a running game can be
  // matched with the set it came from.
  PlaceBoards(a, s);
  EXPECT_EQ(DigestOfBoards(s), DigestOfBoards(a));
}

TEST_F(PlayerSets, ADamagedSetIsListedWithItsErrorAndNothingOfItIsDeleted) {
  // Each case's name is also its set's folder name. `harm` gets that folder after the set was made
  // whole, and `said` is a phrase the listing's error must contain.
  struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> harm;
    const char* said;
  };
  const Damage damages[] = {
      {"missing", [](const auto& f) { std::filesystem::remove(f / StageFileNames[1]); }, "file not found"},
      {"short", [](const auto& f) { WriteFile(f / StageFileNames[2], "1,2,3\n"); }, "the file ends after 3 values"},
      {"word", [](const auto& f) { WriteFile(f / StageFileNames[0], "1,x,3\n"); }, "value 2"},
      {"no info", [](const auto& f) { std::filesystem::remove(f / SetInfoFile); }, "セット.txt: file not found"},
      {"folder", [](const auto& f) {
         // The file has to go first, since a folder cannot be made under a name a file still
         // holds.
         std::filesystem::remove(f / StageFileNames[0]);
         std::filesystem::create_directory(f / StageFileNames[0]);
       }, "is a folder"},
  };
  std::string error;
  // All the sets are made and harmed before the one listing below, so that a damaged set is also
  // shown not to hide the others.
  for (const Damage& d : damages) {
    ASSERT_TRUE(CreateBoardSet(boards, d.name, "", shipped, error)) << error;
    d.harm(boards / d.name);
  }
  ASSERT_TRUE(CreateBoardSet(boards, "whole", "", shipped, error)) << error;
  std::map<std::string, std::vector<std::string>> before;
  // Taken after the harm and before the listing, so a difference later can only come from
  // ListBoardSets touching the folder.
  for (const Damage& d : damages) before[d.name] = Entries(boards / d.name);

  const auto sets = ListBoardSets(boards);
  // Damaged sets stay in the list: five harmed and one whole make six.
  ASSERT_EQ(sets.size(), std::size(damages) + 1);
  for (const BoardSet& set : sets) {
    if (set.Name == "whole") {
      EXPECT_TRUE(set.Playable()) << set.Error;
      continue;
    }
    // Looked up by name, so the order of the listing does not matter. The set without its info
    // file is found this way too, so it must still carry its folder's name.
    const auto d = std::find_if(std::begin(damages), std::end(damages), [&](const Damage& x) { return set.Name == x.name; });
    ASSERT_NE(d, std::end(damages)) << set.Name;
    EXPECT_FALSE(set.Playable()) << set.Name;
    EXPECT_NE(set.Error.find(d->said), std::string::npos) << set.Name << ": " << set.Error;
    // The error also has to give the folder's path, so the player can tell which set to mend.
    EXPECT_NE(set.Error.find((boards / set.Name).string()), std::string::npos) << set.Error;
    EXPECT_EQ(Entries(boards / set.Name), before[set.Name]) << set.Name;
  }
}

TEST(SetNames, OnlyNamesThatMakeOneFolderOfItsOwn) {
  const std::pair<const char*, bool> cases[] = {
      {"my boards", true}, {"ポムテ改", true}, {"a.b-c_d", true},   {"", false},      {".hidden", false},
      {" lead", false},    {"trail ", false},  {"a/b", false},      {"..", false},    {"tab\there", false},
      {"\xff\xfe", false}, {"a\\b", false},
  };
  for (const auto& [name, valid] : cases) {
    std::string why;
    EXPECT_EQ(ValidSetName(name, why), valid) << name << ": " << why;
  }
  std::string why;
  // The limit itself is allowed: 64 letters pass, 65 do not.
  EXPECT_FALSE(ValidSetName(std::string(65, 'a'), why));
  EXPECT_TRUE(ValidSetName(std::string(64, 'a'), why));
}

TEST(RecordedSets, TheHeadLineNamesTheSetAndIsFoundByNameOrDigest) {
  // The digest comes before the name because a name may hold spaces: the first word after the mark
  // is the digest, and all the rest, here "my boards", is the name.
  const std::string line = BoardSetHeadLine("my boards", "0123456789abcdef");
  EXPECT_EQ(line, "board set: 0123456789abcdef my boards");
  // The line stands third here, so the search must go past the head's other lines.
  const auto recorded = BoardSetInHead({"pomute 0.1.0 recording", "stages reached: none", line});
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->Name, "my boards");
  EXPECT_EQ(recorded->Digest, "0123456789abcdef");
  // The shipped set, or a line that is not one: none.
  EXPECT_FALSE(BoardSetInHead({"stages reached: none"}));
  // Both parts are needed: here the word in the digest's place is not a digest, and in the next
  // line the name is absent.
  EXPECT_FALSE(BoardSetInHead({"board set: nodigest my boards"}));
  EXPECT_FALSE(BoardSetInHead({"board set: 0123456789abcdef"}));

  // One set has the recorded name but other boards, one has the recorded boards under another
  // name, and one cannot be read at all.
  std::vector<BoardSet> sets(3);
  sets[0].Name = "my boards";
  sets[0].Digest = "ffffffffffffffff";
  sets[1].Name = "renamed";
  sets[1].Digest = "0123456789abcdef";
  sets[2].Name = "broken";
  sets[2].Error = "it is broken";
  std::string error;
  // The name holds other boards now; the digest finds the renamed folder.
  EXPECT_EQ(FindRecordedSet(sets, *recorded, "/b", error), &sets[1]);
  // Now no set has the recorded digest. The first still has the name, but its digest is
  // ffffffffffffffff, so it must be refused with a reason and not played in place of the recorded
  // boards.
  sets[1].Digest = "0000000000000000";
  EXPECT_EQ(FindRecordedSet(sets, *recorded, "/b", error), nullptr);
  EXPECT_NE(error.find("'my boards'"), std::string::npos) << error;
  EXPECT_NE(error.find("holds other boards now"), std::string::npos) << error;
  // A set found by name that does not read passes on its own error, which tells the player more
  // than a digest that does not match.
  EXPECT_EQ(FindRecordedSet(sets, {"broken", "0123456789abcdef"}, "/b", error), nullptr);
  EXPECT_NE(error.find("it is broken"), std::string::npos) << error;
}

TEST_F(PlayerSets, ExportAndImportGiveBackTheSameFiles) {
  std::string error;
  ASSERT_TRUE(CreateBoardSet(boards, "mine", "Kim", shipped, error)) << error;
  const auto file = dir.Path() / "mine.pomute-set.txt";
  ASSERT_TRUE(ExportBoardSet(boards, "mine", file, error)) << error;

  // Neither "friend" nor "boards" exists yet, so the import has to make the whole path.
  const auto friends = dir.Path() / "friend" / "boards";
  std::string made;
  ASSERT_TRUE(ImportBoardSet(file, friends, made, error)) << error;
  EXPECT_EQ(made, "mine");
  for (int i = 0; i < SetSeries; ++i)
    EXPECT_EQ(ReadFile(friends / "mine" / StageFileNames[i]), shipped[static_cast<size_t>(i)]) << i;
  const BoardSet back = ReadBoardSet(friends / "mine");
  EXPECT_EQ(back.Author, "Kim");
  EXPECT_EQ(back.Digest, ReadBoardSet(boards / "mine").Digest);

  // Taken in again beside itself: a new set of its own.
  ASSERT_TRUE(ImportBoardSet(file, friends, made, error)) << error;
  // `made` tells the caller the name really used, which differs from the one in the file when that
  // is taken.
  EXPECT_EQ(made, "mine-2");
  EXPECT_EQ(ListBoardSets(friends).size(), 2u);

  // A set that does not read is not exported.
  std::filesystem::remove(boards / "mine" / StageFileNames[2]);
  EXPECT_FALSE(ExportBoardSet(boards, "mine", dir.Path() / "again.txt", error));
  EXPECT_NE(error.find("file not found"), std::string::npos) << error;
  // The refusal must come without leaving an empty or partial file at the target.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "again.txt"));
}

// A set file of the shipped boards, with `change` applied to its text.
std::string SetFileOf(const std::array<std::string, SetSeries>& texts) {
  SetBoards boards;
  std::string error;
  ReadBoards(texts, {"a", "b", "c"}, boards, error);
  std::string text;
  // The digest is worked out from the same texts that go into the file, so the file agrees with
  // itself. The cases with unplayable boards can then be refused for their boards and not for a
  // wrong digest.
  SetFileText("shared", "Kim", texts, DigestOfBoards(boards), text, error);
  return text;
}

// Replaces the first match only. When `from` is not found the text comes back unchanged, and a
// case built on it would then import a good file and fail the test, so a changed format does not
// go unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(PlayerSets, ABrokenSetFileIsRefusedWithOneLineAndNothingIsMade) {
  const std::string good = SetFileOf(shipped);
  // These must match the section lines of a set file byte for byte, "\r\n" included, as Replaced
  // and find look for them literally.
  const std::string normal = std::string("[file ") + StageFileNames[0] + "]\r\n";
  const std::string hybrid = std::string("[file ") + StageFileNames[2] + "]\r\n";
  // A played normal board with nothing that must go clears at once.
  auto noTargets = shipped;
  noTargets[0] = testing::StageFileText(22, [](int, int r, int) { return r == 3 ? 1 : 0; });
  // A spare board may hold anything a game can draw, but no kind beyond the palette.
  auto offPalette = shipped;
  // Boards count from 0 here and from 1 in messages, so b == 20 is reported as "board 21", and its
  // single 99 as "1 cells". Row 2 gives every board targets, so none is refused for having nothing
  // to clear.
  offPalette[2] = testing::StageFileText(22, [](int b, int r, int c) { return b == 20 && r == 0 && c == 0 ? 99 : (r == 2 ? 2 : 0); });
  struct Broken {
    const char* what;
    std::string text;
    const char* said;
  };
  // The edits are small, so each reaches one check. "digest = 0" puts an extra digit before the
  // real ones. Leaving out the hybrid section removes only its heading, its values staying behind,
  // and the absent file must still be what is named. "z," goes in ahead of the first number, which
  // makes it value 1.
  const Broken cases[] = {
      {"empty", "", "is empty"},
      {"another file", "1,2,3\n", "not a board set file"},
      {"no name", Replaced(good, "name = shared\r\n", ""), "has no name"},
      {"a name that is a path", Replaced(good, "name = shared", "name = up/down"), "a slash"},
      {"no digest", Replaced(good, "digest = ", "digested = "), "has no digest"},
      {"other digest", Replaced(good, "digest = ", "digest = 0"), "damaged or edited"},
      {"a file left out", Replaced(good, hybrid, ""), "holds no ハイブリッドブロックデータ.txt"},
      {"a file twice", good + normal + shipped[0], "comes twice"},
      {"an unknown file", Replaced(good, normal, "[file 敵データ.txt]\r\n"), "names no file of a set"},
      {"a short file", good.substr(0, good.find(hybrid)) + hybrid + "1,2\r\n", "the file ends after 2 values"},
      {"a value that is not a number", Replaced(good, normal, normal + "z,"), "value 1"},
      {"a board that clears at once", SetFileOf(noTargets), "board 1: Nothing must go"},
      {"a kind beyond the palette", SetFileOf(offPalette), "board 21: 1 cells hold a kind outside"},
  };
  for (const Broken& c : cases) {
    const auto file = dir.Path() / "broken.txt";
    WriteFile(file, c.text);
    // Declared anew for each case, so a message left by an earlier one cannot satisfy the checks.
    std::string made, error;
    EXPECT_FALSE(ImportBoardSet(file, boards, made, error)) << c.what;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
  }
  // Looked at once after all thirteen refusals: a folder left by any of them would show here.
  EXPECT_TRUE(Entries(boards).empty());
  // A folder in the file's place, and no file at all.
  std::string made, error;
  EXPECT_FALSE(ImportBoardSet(dir.Path(), boards, made, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  EXPECT_FALSE(ImportBoardSet(dir.Path() / "none.txt", boards, made, error));
  EXPECT_NE(error.find("file not found"), std::string::npos) << error;
}

TEST_F(PlayerSets, AStageFileHoldingTheFormatsOwnMarkIsNotExported) {
  auto texts = shipped;
  // On import this line would be taken for the start of another file, so a set holding it could
  // not come back as it went out. Creating the set is allowed; only the export refuses.
  texts[1] += "[file ブロックデータ.txt]\r\n";
  std::string error;
  ASSERT_TRUE(CreateBoardSet(boards, "odd", "", texts, error)) << error;
  EXPECT_FALSE(ExportBoardSet(boards, "odd", dir.Path() / "odd.txt", error));
  EXPECT_NE(error.find("'[file '"), std::string::npos) << error;
}

TEST(SaveFolders, TheShippedSetKeepsTodaysFolderAndEveryOtherSetItsOwn) {
  // An empty name stands for the shipped set and gives the save folder as passed in. A named set
  // gives its own folder under the boards folder.
  EXPECT_EQ(SaveFolderForSet("/game", "/home/k/.local/share/pomute/boards", ""), "/game");
  EXPECT_EQ(SaveFolderForSet("/game", "/home/k/.local/share/pomute/boards", "mine"),
            "/home/k/.local/share/pomute/boards/mine");
}

}  // namespace
}  // namespace pomute

#include "editor/editor.h"

namespace pomute {
namespace {

// The editor on a program folder it must never write (a package's data):
// its saves go into the player's sets.
struct EditorOnSets : ::testing::Test {
  testing::ScratchDir dir;
  GameFolders folders;
  std::array<std::string, SetSeries> shipped = ShippedTexts();

  // Only the program folder is filled. Save and Boards stay mere paths, so a test can tell whether
  // the editor made them.
  EditorOnSets() {
    folders.Program = dir.Path() / "program";
    folders.Save = dir.Path() / "save";
    folders.Boards = dir.Path() / "xdg" / "boards";
    for (int i = 0; i < SetSeries; ++i)
      WriteFile(folders.Program / "データ" / StageFileNames[i], shipped[static_cast<size_t>(i)]);
  }
  // Read from disk at each call, while `shipped` keeps the texts from before the editor ran;
  // comparing the two shows whether the program folder was written.
  std::string Shipped(int i) const { return ReadFile(folders.Program / "データ" / StageFileNames[i]); }
};

TEST_F(EditorOnSets, ANewSetIsACopyOfTheShippedBoardsMadeByTheFirstSave) {
  std::string error;
  // The empty name asks for a new set, and `false` keeps the editor off the program folder's own
  // files.
  auto ed = editor::OpenEditor(folders, "", false, error);
  ASSERT_TRUE(ed) << error;
  EXPECT_EQ(ed->SetName(), "my boards");
  EXPECT_NE(ed->Message().find((folders.Boards / "my boards").string()), std::string::npos) << ed->Message();
  // Opening only picks the name. Nothing is on disk until the first save, so closing without one
  // leaves no set behind.
  EXPECT_FALSE(std::filesystem::exists(folders.Boards / "my boards"));
  const int16_t before = ed->Current().Kind[0];
  // Picks a kind other than the one there (2 becomes 3, anything else 2); painting the same kind
  // would leave the saved file without a difference to find.
  ed->Paint(0, 0, static_cast<int16_t>(before == 2 ? 3 : 2));
  ASSERT_TRUE(ed->Save()) << ed->Message();
  EXPECT_NE(ed->Message().find("Saved in " + (folders.Boards / "my boards").string()), std::string::npos);
  EXPECT_FALSE(ed->Unsaved());
  const std::string saved = ReadFile(folders.Boards / "my boards" / StageFileNames[0]);
  EXPECT_NE(saved, shipped[0]);
  // A series that was not edited is carried over byte for byte, not written anew from its values.
  EXPECT_EQ(ReadFile(folders.Boards / "my boards" / StageFileNames[1]), shipped[1]);
  for (int i = 0; i < SetSeries; ++i) EXPECT_EQ(Shipped(i), shipped[static_cast<size_t>(i)]) << i;
  ASSERT_TRUE(ReadBoardSet(folders.Boards / "my boards").Playable());

  // Later saves replace the set's files; a copy is a new set beside it.
  ed->Paint(1, 1, 2);
  ASSERT_TRUE(ed->Save()) << ed->Message();
  // This counts on cell (1, 1) of the first board not being 2 beforehand; otherwise both saves
  // would hold the same boards.
  EXPECT_NE(ReadFile(folders.Boards / "my boards" / StageFileNames[0]), saved);
  ASSERT_TRUE(ed->SaveCopy()) << ed->Message();
  // After SaveCopy the editor works on the copy, so later saves go there and not into the first
  // set.
  EXPECT_EQ(ed->SetName(), "my boards-2");
  EXPECT_EQ(ReadFile(folders.Boards / "my boards-2" / StageFileNames[0]),
            ReadFile(folders.Boards / "my boards" / StageFileNames[0]));

  // The set opens again where it was left; another new set takes the next name.
  auto again = editor::OpenEditor(folders, "my boards", false, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Current().Kind[static_cast<size_t>(StageGrid::Index(1, 1))], 2);
  // "my boards" and "my boards-2" are both on disk by now, which makes the next free name end in
  // 3.
  EXPECT_EQ(editor::OpenEditor(folders, "", false, error)->SetName(), "my boards-3");
  EXPECT_FALSE(editor::OpenEditor(folders, "nobody", false, error));
  EXPECT_NE(error.find("no board set 'nobody'"), std::string::npos) << error;
  // A set is opened by name, not by path, so a name with a slash in it cannot lead out of the
  // boards folder.
  EXPECT_FALSE(editor::OpenEditor(folders, "../program", false, error));
}

TEST_F(EditorOnSets, WithTheProgramFolderAskedForItsFilesAreEditedInPlace) {
  std::string error;
  auto ed = editor::OpenEditor(folders, "", true, error);
  ASSERT_TRUE(ed) << error;
  EXPECT_FALSE(ed->EditsASet());
  ed->Paint(0, 0, static_cast<int16_t>(ed->Current().Kind[0] == 2 ? 3 : 2));
  ASSERT_TRUE(ed->Save()) << ed->Message();
  EXPECT_NE(Shipped(0), shipped[0]);
  // Editing in place must not make a boards folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(folders.Boards));
  // Ctrl+E has no set of one's own to write.
  EXPECT_FALSE(ed->ExportSet(dir.Path() / "x.txt"));
}

TEST_F(EditorOnSets, CtrlEWritesTheSetAsSavedAndCtrlITakesOneIn) {
  std::string error;
  auto ed = editor::OpenEditor(folders, "", false, error);
  ASSERT_TRUE(ed) << error;
  // The exports folder lies beside the boards folder, not in it, so an exported file is not among
  // the sets.
  const auto file = ed->ExportFile();
  EXPECT_EQ(file, dir.Path() / "xdg" / "exports" / "my boards.pomute-set.txt");
  EXPECT_FALSE(ed->ExportSet(file));  // not saved yet
  EXPECT_NE(ed->Message().find("Save first"), std::string::npos) << ed->Message();
  ASSERT_TRUE(ed->Save()) << ed->Message();
  ASSERT_TRUE(ed->ExportSet(file)) << ed->Message();
  ASSERT_TRUE(ed->ImportSet(file)) << ed->Message();
  // The file holds the name "my boards", which is taken by the set it came from, so the import
  // makes a second set.
  EXPECT_NE(ed->Message().find("'my boards-2'"), std::string::npos) << ed->Message();
  WriteFile(file, "not a set\n");
  EXPECT_FALSE(ed->ImportSet(file));
  EXPECT_TRUE(ed->MessageWarns());
  EXPECT_NE(ed->Message().find("not a board set file"), std::string::npos) << ed->Message();
}

TEST(ClipboardPaths, APathOrAFileAddressNamesTheFile) {
  // Spaces and line ends around the text are dropped, and only its first line counts. The percent
  // codes of a file address are decoded as UTF-8 bytes, so %E3%82%BB becomes セ. The address may
  // name no host or localhost; another host, a relative path or empty text gives an empty path.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/k/my set.txt", "/home/k/my set.txt"},
      {"  /home/k/a.txt\n", "/home/k/a.txt"},
      {"file:///home/k/my%20set.txt\r\n", "/home/k/my set.txt"},
      {"file://localhost/tmp/%E3%82%BB.txt", "/tmp/セ.txt"},
      {"file://other.host/tmp/a.txt", ""},
      {"relative/a.txt", ""},
      {"", ""},
      {"/first\n/second", "/first"},
  };
  for (const auto& [text, path] : cases) EXPECT_EQ(editor::PathOfClipboardText(text), path) << text;
}

}  // namespace
}  // namespace pomute
