// The score board's own checks on what a client sends: names, dates and
// the secrets kept only as salted hashes.
#include <gtest/gtest.h>

#include "server/secret.h"
#include "server/submission.h"
#include "tables/name_entry.h"
#include "tables/score_table.h"

namespace pomute::server {
namespace {

TEST(BoardNames, TakeLettersDigitsKanaAndKanjiUpToTwelve) {
  const struct {
    const char* Name;
    bool Valid;
  } cases[] = {
      {"bot", true},
      {"ポムテ", true},
      {"ぽむて_2-号", true},
      {"山田 太郎", true},
      {"ｶﾀｶﾅ", true},
      {"Zoë", true},
      {"twelve chars", true},
      {"thirteen char", false},
      {"一二三四五六七八九十百千", true},   // twelve characters of three bytes each
      {"一二三四五六七八九十百千万", false},
      {"", false},
      {"   ", false},
      {" lead", false},
      {"trail ", false},
      {"tab\there", false},
      {"bell\x07", false},
      {"a\nb", false},
      {"smile\xF0\x9F\x98\x80", false},  // an emoji
      {"quote\"", false},
      {"<script>", false},
      {"bad\xC3", false},                // cut short
      {"\xC0\xAF", false},               // an overlong '/'
      {"\xED\xA0\x80", false},           // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(ValidName(c.Name), c.Valid) << c.Name;
}

// The tables and the board follow one rule: whatever a player enters for
// the tables, by the arcade letters or typed, the board takes.
TEST(BoardNames, TakeEveryNameTheTablesKeep) {
  for (const char* typed : {"taro", "  Kim-2_x ", "A.B!", "?&*", "a . b", "PLAYER", "ABCDEFGHIJKLMN", "\xe3\x81\x82",
                            "tab\there", "___", "-"}) {
    const std::string kept = CleanName(typed);
    EXPECT_TRUE(ValidName(kept)) << "'" << typed << "' kept as '" << kept << "'";
  }
  for (const char* letter = NameLetters; *letter != '\0'; ++letter) {
    const std::string name = std::string("A") + *letter + "B";
    EXPECT_TRUE(ValidName(name)) << "the arcade letter '" << *letter << "'";
  }
  // A name an older table kept with signs the board refuses: it reads and
  // shows as it is, and it cannot go online.
  EXPECT_TRUE(ReadableName("A.B!"));
  EXPECT_FALSE(ValidName("A.B!"));
}

TEST(BoardDates, AreRealDays) {
  for (const char* good : {"2027-01-01", "2028-02-29", "2000-02-29", "2027-12-31"}) EXPECT_TRUE(ValidDate(good)) << good;
  for (const char* bad : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-1-01", "27-01-01", "2027/01/01",
                          "2027-01-32", "2027-01-01T00", ""})
    EXPECT_FALSE(ValidDate(bad)) << bad;
}

TEST(BoardSecrets, AreKeptSaltedAndCheckedOnlyAgainstTheirHash) {
  const std::string stored = HashSecret("my own secret");
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("my own secret"), std::string::npos);
  EXPECT_NE(HashSecret("my own secret"), stored);  // a fresh salt each time
  EXPECT_TRUE(SecretMatches("my own secret", stored));
  EXPECT_FALSE(SecretMatches("my own secreT", stored));
  EXPECT_FALSE(SecretMatches("", stored));
  for (const char* broken : {"", "my own secret", "pbkdf2-sha256$", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$10$zz$00",
                             "sha1$1$00$00"})
    EXPECT_FALSE(SecretMatches("my own secret", broken)) << broken;
}

TEST(BoardSubmissions, AreReadWholeOrRefusedWithAReason) {
  std::string why;
  const auto s = ParseSubmission(
      R"({"mode": "baseball", "name": "ポムテ", "secret": "0123456789", "recording": "1 -\n", "claimed": 9,
          "daily": "2027-01-01"})",
      why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(s->Mode, "baseball");
  EXPECT_EQ(s->Claimed, 9);
  EXPECT_EQ(s->Daily, "2027-01-01");
  EXPECT_EQ(s->Game, 1);  // a body that names no game: its first
  const std::string common = R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "1 -\n", "claimed": 1)";
  for (const auto& [game, number] : {std::pair{"2", 2}, std::pair{"2000000", 2000000}, std::pair{"null", 1}}) {
    why.clear();
    const auto g = ParseSubmission(common + ", \"game\": " + game + "}", why);
    ASSERT_TRUE(g) << game << ": " << why;
    EXPECT_EQ(g->Game, number) << game;
  }
  for (const char* game : {"0", "-1", "1.5", "\"2\"", "2000001", "18446744073709551615", "true"}) {
    why.clear();
    EXPECT_FALSE(ParseSubmission(common + ", \"game\": " + game + "}", why)) << game;
    EXPECT_NE(why.find("\"game\""), std::string::npos) << game << ": " << why;
  }
  for (const char* bad : {
           "", "null", "[]", "{", R"({"mode": "stages"})",
           R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "1 -\n", "claimed": 1.5})",
           R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "1 -\n", "claimed": 18446744073709551615})",
           R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "1 -\u0000", "claimed": 1})",
           R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "", "claimed": 1})",
           R"({"mode": "stages", "name": "a", "secret": "0123456789", "recording": "1 -\n", "claimed": 1, "daily": 5})",
       }) {
    why.clear();
    EXPECT_FALSE(ParseSubmission(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

}  // namespace
}  // namespace pomute::server
