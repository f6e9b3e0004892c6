/*
 * Serves the page's download and upload buttons by passing files through two temporary folders of
 * the page's file system. The script listens for clicks and chosen files, moves the bytes, and
 * calls the two exported functions at the end, which do the work and answer with the text to show.
 * Those functions read the setup that OfferPageFiles stores in a shared pointer, so nothing is
 * produced or taken in before that call. Each transfer empties its folder first, because a file is
 * recognised by being the only one there.
 */
#include "platform/web/web_files.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "boardsets/board_set.h"
#include "boardsets/set_file.h"
#include "editor/set_import.h"
#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/quoted.h"
#include "tables/score_bundle.h"

namespace pomute {
namespace {

// The page's file system: a download is written here for the browser to
// take, an upload is put here for the game to read.
constexpr char kDownloads[] = "/tmp/pomute-download";
// Both folder paths are written out again in the script below, which cannot see these constants;
// change them together.
constexpr char kUploads[] = "/tmp/pomute-upload";
constexpr char kScoresFileName[] = "pomute-scores.txt";

// Owns the setup but not the run inside it, which is a plain pointer, so the run must outlive the
// buttons.
std::unique_ptr<PageFilesSetup> offered;

std::string InLanguage(Language language, const std::string& english, const std::string& japanese) {
  return language == Language::English ? english : japanese;
}

// The one file the page put in `folder`, if there is just one.
std::filesystem::path OnlyFileIn(const std::filesystem::path& folder) {
  // With an error code a missing folder throws nothing: the loop ends at once and the count stays
  // 0.
  std::error_code ec;
  std::filesystem::path found;
  int files = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) {
      found = it->path();
      ++files;
    }
  }
  // None or several give an empty path, so the caller never has to guess which file was meant.
  return files == 1 ? found : std::filesystem::path();
}

// The line a refusal of the set file is said in, naming the file by the
// name the player chose it under rather than by the page's own path.
std::string NamedByUpload(std::string line, const std::filesystem::path& file, const std::string& shownName) {
  // Only a path at the very start is replaced: "/tmp/pomute-upload/a.txt: bad" with the shown name
  // "a.txt" becomes "a.txt: bad". Other lines pass unchanged.
  const std::string path = file.string();
  if (line.compare(0, path.size(), path) == 0) line = shownName + line.substr(path.size());
  return line;
}

// Asked anew for each transfer rather than stored with the setup; Japanese stands in while there
// is no run to ask.
Language Speaking() {
  return offered && offered->TheRun != nullptr ? offered->TheRun->TheOverlay().Speaks() : Language::Japanese;
}

// The buttons and file choosers of the page (those it has) call the game
// through the two functions below; a download's bytes go to the browser
// as a file, an upload's come from the one chosen. A file larger than the
// game takes is refused before it is read.
EM_JS(void, ListenForPageFiles, (double scoresCap, double setCap), {
  var say = function (line) {
    // Kept on the module as well, so the latest line can be read even on a page without the box.
    Module['filesSaid'] = line;
    var box = document.getElementById('files-said');
    if (box) {
      box.textContent = line;
      box.hidden = !line;
    }
  };
  var canvas = document.getElementById('screen');
  var backToGame = function () { if (canvas) canvas.focus(); };
  var emptied = function (folder) {
    // Created when missing, since listing a folder that does not exist would throw.
    FS.mkdirTree(folder);
    FS.readdir(folder).forEach(function (name) {
      if (name !== '.' && name !== '..') FS.unlink(folder + '/' + name);
    });
  };
  var download = function (what) {
    var folder = '/tmp/pomute-download';
    emptied(folder);
    var line = UTF8ToString(Module['_pomute_page_download'](what));
    var names = FS.readdir(folder).filter(function (name) { return name !== '.' && name !== '..'; });
    // When preparing fails no file is left, so this is skipped and only the line with the reason
    // is shown.
    if (names.length === 1) {
      var bytes = FS.readFile(folder + '/' + names[0]);
      var url = URL.createObjectURL(new Blob([bytes], {type: 'text/plain;charset=utf-8'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = names[0];
      link.hidden = true;
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The browser may still be fetching from the URL after the click returns, so it is released
      // a minute later. The folder can be emptied at once because the blob holds its own copy of
      // the bytes.
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      emptied(folder);
      Module['filesDownloads'] = (Module['filesDownloads'] || 0) + 1;
    }
    say(line);
    backToGame();
  };
  var upload = function (what, input, cap) {
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) return;
      var done = function (line) {
        say(line);
        input.value = "";
        // Counts every finished attempt, refused ones too, whereas the download count grows only
        // when a file was handed over.
        Module['filesUploads'] = (Module['filesUploads'] || 0) + 1;
        backToGame();
      };
      if (file.size > cap) {
        var mb = Math.round(cap / 1048576);
        done(file.name + (document.documentElement.lang === 'en' ?
            ': larger than the ' + mb + ' MB the game takes' : ': ゲームが読めるのは ' + mb + ' MB までです'));
        return;
      }
      file.arrayBuffer().then(function (buffer) {
        var folder = '/tmp/pomute-upload';
        emptied(folder);
        // A slash would be taken as a folder, so "a/b.txt" becomes "a_b.txt". Cutting from the
        // front to 120 characters keeps the ending of a long name.
        var name = (file.name || 'upload').split('/').join('_').slice(-120);
        if (name === '.' || name === '..') name = 'upload';
        FS.writeFile(folder + '/' + name, new Uint8Array(buffer));
        // The answer is copied into a script string here, before another call can overwrite the
        // game's buffer.
        var line = UTF8ToString(Module['_pomute_page_upload'](what));
        emptied(folder);
        done(line);
      }, function (error) {
        done(file.name + ': ' + error);
      });
    });
  };
  var hook = function (id, act) {
    var element = document.getElementById(id);
    if (element) element.addEventListener('click', act);
  };
  hook('download-scores', function () { download(0); });
  hook('download-set', function () { download(1); });
  [['upload-scores', 'upload-scores-file', 0, scoresCap], ['upload-set', 'upload-set-file', 1, setCap]].forEach(
      function (u) {
        var input = document.getElementById(u[1]);
        // Without its file chooser a button is left unhooked, as it would have nothing to open.
        if (!input) return;
        upload(u[2], input, u[3]);
        hook(u[0], function () { input.click(); });
      });
  var files = document.getElementById('files');
  if (files) files.hidden = false;
});

}  // namespace

std::filesystem::path PageBoardsFolder(const std::filesystem::path& saveDir) { return saveDir / "user_data" / "boards"; }

// Reads the folder afresh on each call and returns the player's sets only; a caller that needs the
// shipped set in the list adds it itself.
std::vector<PlayedSet> PlayablePageSets(const std::filesystem::path& boardsFolder) {
  std::vector<PlayedSet> playable;
  for (const BoardSet& set : ListBoardSets(boardsFolder)) {
    if (!set.Playable()) {
      std::fprintf(stderr, "pomute: the board set %s cannot be played: %s\n", Quoted(set.Name).c_str(),
                   set.Error.c_str());
      continue;
    }
    playable.push_back(PlayedSet{set.Name, set.Digest, set.Boards, SaveFolderForSet({}, boardsFolder, set.Name)});
  }
  return playable;
}

std::string PrepareScoresDownload(const PageFilesSetup& setup, const std::filesystem::path& folder, Language language) {
  const ScoreBundle bundle = GatherScores(setup.SaveDir);
  std::string error;
  if (!ReplaceFileAtomically(folder / kScoresFileName, ScoreBundleText(bundle), error)) {
    return InLanguage(language, "The score tables cannot be downloaded: ", "スコア表をダウンロードできません: ") + error;
  }
  // Games are summed over the tables: three tables holding 10, 0 and 3 entries are reported as 13
  // games of 3 tables.
  size_t games = 0;
  for (const ScoreTable& t : bundle.Tables) games += t.Entries.size();
  const std::string g = std::to_string(games), t = std::to_string(bundle.Tables.size()),
                    r = std::to_string(bundle.Recordings.size());
  return InLanguage(language, std::string(kScoresFileName) + ": " + g + " games of " + t + " tables, with " + r + " recordings",
               std::string(kScoresFileName) + ": " + t + " 表の " + g + " ゲーム (記録 " + r + " 本)");
}

std::string PrepareSetDownload(const PageFilesSetup& setup, const std::filesystem::path& folder, Language language) {
  // When the callback is set its answer is final, even an empty one; the run is asked only when
  // there is no callback.
  const std::string name = setup.SetToDownload    ? setup.SetToDownload()
                           : setup.TheRun != nullptr ? setup.TheRun->SetName()
                                                     : std::string();
  if (name.empty()) {
    return InLanguage(language, "The shipped boards are in play: choose a board set of your own on the title first",
                 "いまは最初からあるボードです: 先にタイトルで自分のボードセットを選んでください");
  }
  // Named as the window's editor names the file it writes.
  const std::string fileName = name + ".pomute-set.txt";
  std::string error;
  if (!ExportBoardSet(setup.Boards, name, folder / fileName, error)) {
    return InLanguage(language, "The board set cannot be downloaded: ", "ボードセットをダウンロードできません: ") + error;
  }
  return InLanguage(language, fileName + ": the board set " + Quoted(name), fileName + ": ボードセット " + Quoted(name));
}

// Reads, parses and then imports, returning at the first failure, so a file that cannot be read or
// parsed enters no games.
std::string TakeScoresUpload(const PageFilesSetup& setup, const std::filesystem::path& file, const std::string& shownName,
                             Language language) {
  std::string text, why;
  ScoreBundle bundle;
  // The same limit that the script compares the file's size with, applied again to the file as
  // written.
  if (!ReadDataFile(file, DataFileRules{MaxScoreBundleBytes}, text, why)) return shownName + ": " + why;
  if (!ParseScoreBundle(text, bundle, why)) return shownName + " " + why;
  const ImportCount count = ImportScores(setup.ProgramDir, setup.SaveDir, bundle, PlayablePageSets(setup.Boards));
  const std::string e = std::to_string(count.Entered), r = std::to_string(count.Refused),
                    p = std::to_string(count.Passed);
  std::string line = shownName + ": " +
                     InLanguage(language, e + " games entered, " + r + " refused, " + p + " already there or without a place",
                           e + " ゲームを入れました、" + r + " ゲームは断りました、" + p +
                               " ゲームはもうあるか入る場所がありません");
  // Each refused game's reason follows the totals on a line of its own.
  for (const std::string& refusal : count.Refusals) line += "\n" + refusal;
  return line;
}

std::string TakeSetUpload(const PageFilesSetup& setup, const std::filesystem::path& file, const std::string& shownName,
                          Language language) {
  std::string made, error;
  // A refused file returns here, before the run's list of sets is touched.
  if (!ImportBoardSet(file, setup.Boards, made, error)) return NamedByUpload(error, file, shownName);
  // The title offers it at once (the set key, the menu's row).
  if (setup.TheRun != nullptr) setup.TheRun->ReplaceSets(PlayablePageSets(setup.Boards));
  // Names the set as the import reports it, beside the name of the file it came from.
  return InLanguage(language, shownName + ": the board set " + Quoted(made) + " is added; the title chooses it",
               shownName + ": ボードセット " + Quoted(made) + " を加えました (タイトルで選べます)");
}

// The setup is stored before the listeners are hooked, so the first click already finds it. Call
// it once: a second call would add a second set of listeners, and one click would then do its work
// twice.
void OfferPageFiles(PageFilesSetup setup) {
  offered = std::make_unique<PageFilesSetup>(std::move(setup));
  ListenForPageFiles(static_cast<double>(MaxScoreBundleBytes), static_cast<double>(MaxSetFileBytes));
}

}  // namespace pomute

// Called by the page's buttons: 0 the score tables, 1 the board set in play.
extern "C" {

// The text is static so that the returned pointer stays valid after the return; it holds until the
// next call of this function. Any value other than 0 means the board set.
EMSCRIPTEN_KEEPALIVE const char* pomute_page_download(int what) {
  static std::string line;
  if (!pomute::offered) return "";
  line = what == 0 ? pomute::PrepareScoresDownload(*pomute::offered, pomute::kDownloads, pomute::Speaking())
                   : pomute::PrepareSetDownload(*pomute::offered, pomute::kDownloads, pomute::Speaking());
  std::printf("pomute: %s\n", line.c_str());
  return line.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pomute_page_upload(int what) {
  static std::string line;
  if (!pomute::offered) return "";
  // The script passes no file name: the upload is found by being alone in its folder, and its name
  // there is the one shown to the player.
  const std::filesystem::path file = pomute::OnlyFileIn(pomute::kUploads);
  if (file.empty()) return "";
  const std::string shown = file.filename().string();
  line = what == 0 ? pomute::TakeScoresUpload(*pomute::offered, file, shown, pomute::Speaking())
                   : pomute::TakeSetUpload(*pomute::offered, file, shown, pomute::Speaking());
  std::printf("pomute: %s\n", line.c_str());
  return line.c_str();
}

}  // extern "C"
