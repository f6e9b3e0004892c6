// Where the game looks for its data and keeps its best scores.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/best_score.h"
#include "shell/folders.h"
#include "shell/game.h"
#include "test_support.h"

namespace pomute {
namespace {

namespace fs = std::filesystem;

// Builds small folder trees in a scratch directory and checks which folders FindGameFolders picks
// from the executable's folder, the data option and an environment passed in as values, so the
// user's real settings play no part. A last test shows that a best score goes to the game's save
// folder even when that differs from its program folder.
struct FolderLayout : ::testing::Test {
  testing::ScratchDir dir;
  // Must stay declared after dir, since members are initialised in declaration order.
  fs::path root = dir.Path();

  // An empty ビットマップ subfolder is enough to make a folder count as holding the data.
  void MakeData(const fs::path& folder) { fs::create_directories(folder / "ビットマップ"); }
};

TEST_F(FolderLayout, ChoosesTheProgramAndSaveFolders) {
  MakeData(root / "build");
  MakeData(root / "prefix/share/pomute");
  fs::create_directories(root / "prefix/bin");
  MakeData(root / "usr/share/games/pomute");
  fs::create_directories(root / "usr/games");
  MakeData(root / "mydata");
  fs::create_directories(root / "empty/bin");
  const FolderEnvironment xdg{(root / "xdg").string(), (root / "home").string()};
  const FolderEnvironment noXdg{"", (root / "home").string()};
  // A relative XDG path is passed over as if it were unset, which leaves .local/share under home.
  const FolderEnvironment relativeXdg{"relative/xdg", (root / "home").string()};

  struct Case {
    const char* What;
    fs::path Executable, DataOption;
    FolderEnvironment Environment;
    fs::path Program, Save;
    bool Installed;
  };
  // Saves stay in the program folder unless the data was found in an installed place. From
  // prefix/bin that place is ../share/pomute, and scores then go to the user's folder. With no
  // data anywhere, the executable's own folder is the answer.
  const Case cases[] = {
      {"data beside the program", root / "build", "", xdg, root / "build", root / "build", false},
      {"--data wins", root / "build", root / "mydata", xdg, root / "mydata", root / "mydata", false},
      {"installed", root / "prefix/bin", "", xdg, root / "prefix/share/pomute", root / "xdg/pomute", true},
      {"installed, no XDG_DATA_HOME", root / "prefix/bin", "", noXdg, root / "prefix/share/pomute",
       root / "home/.local/share/pomute", true},
      {"installed, relative XDG_DATA_HOME", root / "prefix/bin", "", relativeXdg, root / "prefix/share/pomute",
       root / "home/.local/share/pomute", true},
      {"installed as the Debian package lays it out", root / "usr/games", "", xdg, root / "usr/share/games/pomute",
       root / "xdg/pomute", true},
      {"no data anywhere", root / "empty/bin", "", xdg, root / "empty/bin", root / "empty/bin", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const GameFolders folders = FindGameFolders(c.Executable, c.DataOption, c.Environment);
    EXPECT_EQ(folders.Program, c.Program);
    EXPECT_EQ(folders.Save, c.Save);
    EXPECT_EQ(folders.Installed, c.Installed);
  }
}

TEST_F(FolderLayout, AProgramFolderThatCannotBeWrittenSavesInTheUsersFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder whatever its mode";
  const fs::path program = root / "readonly";
  MakeData(program);
  fs::create_directories(program / "user_data");
  const FolderEnvironment xdg{(root / "xdg").string(), ""};
  EXPECT_EQ(FindGameFolders(program, "", xdg).Save, program) << "writable: scores stay beside the game";

  ::chmod((program / "user_data").c_str(), 0555);
  // The program folder itself is still writable here, so it is the mode of the existing user_data
  // that decides.
  EXPECT_EQ(FindGameFolders(program, "", xdg).Save, root / "xdg/pomute");
  ::chmod((program / "user_data").c_str(), 0755);

  // Removed while its parent is still writable, since deleting an entry needs that. The parent's
  // mode is put back at the end so that the scratch tree can be deleted.
  fs::remove(program / "user_data");
  ::chmod(program.c_str(), 0555);
  EXPECT_EQ(FindGameFolders(program, "", xdg).Save, root / "xdg/pomute") << "no user_data and no way to make it";
  ::chmod(program.c_str(), 0755);
}

TEST_F(FolderLayout, ABestScoreIsSavedUnderTheGamesSaveFolder) {
  testing::FakePlatform machine;
  Game game(machine, root / "program");
  // Kept apart from the program folder and not created beforehand, so saving has to make the
  // folders itself.
  game.SaveDir = root / "xdg/pomute";
  game.State.GameMode = ModeStages;
  game.State.Player.Score = 57;
  ASSERT_TRUE(SaveBestScore(game));
  EXPECT_EQ(testing::ReadFile(root / "xdg/pomute/user_data/打点王.txt"), "57\r\n");
  EXPECT_FALSE(fs::exists(root / "program/user_data"));
}

}  // namespace
}  // namespace pomute
