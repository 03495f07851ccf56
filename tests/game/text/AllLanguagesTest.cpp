/*
 * Checks the game's text table by walking the registry from Keys() and comparing it with the
 * static members, Find() and literals held here. AllTexts flattens single and list keys into one
 * list, and the tests loop over it for each of the eleven languages. Small readers (DecodeUtf8,
 * Count, ReadMarkup, DigitRuns) turn a text into facts that can be compared, so a translation is
 * judged against its English row without fixing its wording. The last tests cover language names,
 * codes, support flags, fonts and index bounds. The tests share only constants and can run in any
 * order.
 */
#include "game/text/AllLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qm {
namespace {

// Positions in kLanguageCodes and in each text's row of translations; a change of column order has
// to be made here too.
constexpr int kEnglish = 0, kRussian = 1, kArabic = 6, kJapanese = 7, kKorean = 8, kChinese = 9;
// The order is the column order of the table. NamesCodesAndSupportInTableOrder compares it with
// listLangShort, so a reordering that misses one of the two fails there.
constexpr const char* kLanguageCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// One text of the table with a readable name for failure messages ("heroInfoHero[3]").
struct NamedText {
  std::string name;
  // Points at the table's own entry and owns nothing, so it is valid only as long as the table is.
  const LangText* text;
};

// Flattens the registry: a single key gives one entry under its plain name, a list key gives one
// per item. heroInfoHero with its 7 items becomes "heroInfoHero[0]" to "heroInfoHero[6]", the same
// spelling that Find accepts.
std::vector<NamedText> AllTexts() {
  std::vector<NamedText> all;
  for (const TextKey& key : AllLanguages::Keys()) {
    for (std::size_t i = 0; i < key.texts.size(); ++i) {
      all.push_back(
          {key.isList ? std::string(key.name) + "[" + std::to_string(i) + "]" : std::string(key.name), &key.texts[i]});
    }
  }
  return all;
}

// Builds the message for a failed check. The language must be 0 to 10, because kLanguageCodes is a
// plain array without a bounds check. GoogleTest evaluates streamed messages only on failure, so
// passing checks don't pay for these strings.
std::string Where(const NamedText& text, int language) {
  return text.name + " in " + kLanguageCodes[language] + ": \"" + std::string((*text.text)[language]) + "\"";
}

// Code points of a UTF-8 text, or nothing when the bytes are not valid UTF-8.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  // The step is at the end of the body, since a character takes 1 to 4 bytes. The lead byte gives
  // the number of continuation bytes and the top bits of the code point. For "é" (C3 A9) that is
  // one extra byte and 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  for (std::size_t i = 0; i < s.size();) {
    const auto byte = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (byte < 0x80) {
      cp = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      extra = 1, cp = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2, cp = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3, cp = byte & 0x07;
    } else {
      // Reached by a stray continuation byte (0x80 to 0xBF) and by 0xF8 and above, neither of
      // which can start a character.
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      // A character cut off at the end of the text is invalid; this test also keeps the read below
      // inside the view.
      if (i + k >= s.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by the number of extra bytes. It rejects
    // overlong forms: C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The bit patterns alone let through values Unicode forbids: four bytes can reach 0x1FFFFF,
    // and ED A0 80 gives the surrogate 0xD800.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  // The search resumes one byte after the last hit, so overlapping matches count separately: "aa"
  // occurs twice in "aaa". The marks counted in these tests can't overlap themselves.
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The opening colour tags in order ("<color=green>", ...), and whether every tag is closed after
// it opens and before the next one opens.
struct Markup {
  std::vector<std::string> openings;
  std::size_t closings = 0;
  // Once false it stays false, because each update is combined with the old value.
  bool balanced = true;
};

// Scans from one '<' to the next and remembers only whether a colour is open, so nested colours
// count as unbalanced. Tags other than colour tags are passed over and change nothing.
Markup ReadMarkup(std::string_view text) {
  Markup markup;
  bool open = false;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::size_t end = text.find('>', at);
    // A '<' with no '>' after it is a broken tag. No later '<' could find a '>' either, so the
    // scan ends here.
    if (end == std::string_view::npos) {
      markup.balanced = false;
      break;
    }
    const std::string_view tag = text.substr(at, end - at + 1);
    if (tag == "</color>") {
      ++markup.closings;
      // Must read the flag before it is cleared on the next line; a closing tag with nothing open
      // makes the text unbalanced.
      markup.balanced = markup.balanced && open;
      open = false;
    } else if (tag.starts_with("<color=")) {
      markup.openings.emplace_back(tag);
      markup.balanced = markup.balanced && !open;
      open = true;
    }
  }
  // A colour still open at the end of the text is unbalanced too.
  markup.balanced = markup.balanced && !open;
  return markup;
}

// The runs of ASCII digits in a text, sorted: the numbers a translation must keep. Decimal
// separators may differ by language ("2.0 kg", "2,0 кг"), the digits may not.
std::vector<std::string> DigitRuns(std::string_view text) {
  std::vector<std::string> runs;
  std::string run;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      run.push_back(c);
    } else if (!run.empty()) {
      runs.push_back(run);
      run.clear();
    }
  }
  // A run that reaches the end of the text has no following character to flush it.
  if (!run.empty()) runs.push_back(run);
  // Sorting lets a translation move its numbers around. The order is that of strings, not of
  // values: "2000", "75", "24" and "2.0" give "0", "2", "2000", "24", "75". Repeated numbers are
  // kept, so their count matters as well.
  std::sort(runs.begin(), runs.end());
  return runs;
}

// ---- every key the game reads is in the table ----------------------------------------------

TEST(AllLanguagesTable, HoldsEveryKeyTheGameReads) {
  const std::vector<std::string_view> keys = {
      "menuWaitMoment",
      "menuTapToPlay",
      "menuSaveFailed",
      "menuGetFree",
      "menuOn",
      "menuOff",
      "menuLow",
      "menuMedium",
      "menuHigh",
      "menuFriend",
      "menuCountry",
      "menuApply",
      "menuCancel",
      "menuUpVideo",
      "menuMissions",
      "menuChallenge",
      "menuTitleMissions",
      "menuTitleChallenge",
      "menuNoMissions",
      "menuNoChallenge",
      "menuNoteMissions",
      "menuNoteChallenge",
      "menuTopRun",
      "menuHero",
      "menuShop",
      "menuOnline",
      "menuPlay",
      "menuGetHoverboard",
      "menuGetKeys",
      "menuShare",
      "menuButtonShare",
      "menuNoteShare",
      "menuInvite",
      "menuButtonInvite",
      "menuNoteInvite",
      "menuFindOpponents",
      "menuRate",
      "menuButtonRate",
      "menuNoteRate",
      "menuNoteHoverboard",
      "menuNoteKeys",
      "menuPleaseWait",
      "menuClickView",
      "menuSetting",
      "menuLanguage",
      "menuBGMusic",
      "menuActionSound",
      "menuLevelEffect",
      "menuSkyEffect",
      "menuSensitivity",
      "menuSpeedJump",
      "menuCompititor",
      "menuCurvedWorld",
      "menuPrivacyPolicy",
      "menuQuitGame",
      "menuLocation",
      "menuLinkFailed",
      "menuInforDetail",
      "menuInforStart",
      "menuInforEnd",
      "menuMessageInvite",
      "menuTitleInvite",
      "playBonus",
      "playRoad",
      "playWinTop",
      "playLoseTop",
      "playWinDown",
      "playLoseDown",
      "playYouWin",
      "playYouLose",
      "playCoins",
      "playWinXTimes",
      "playBonusTitle",
      "playBonusButton",
      "playBonusContent",
      "playHighScore",
      "playSwipeLeft",
      "playSwipeRight",
      "playSwipeUp",
      "playSwipeDown",
      "playUseHoverboard",
      "playUseHoverbike",
      "playBeginMove",
      "playSaveMe",
      "playPaused",
      "playSetting",
      "playGoHome",
      "playStartIn",
      "playKeyNeed",
      "heroCharacters",
      "heroHoverboard",
      "heroNotEnough",
      "heroSelected",
      "heroUnlocked",
      "topScore",
      "topNoName",
      "topDoubleCoin",
      "topLoading",
      "topTopFriend",
      "topTopCountry",
      "topTopWorld",
      "topTopMultiplayer",
      "topLoginFacebook",
      "topNoteGetStart",
      "topNoteGetEnd",
      "shopButtonBuy",
      "shopBuyItem",
      "shopUpgrades",
      "shopSingleUse",
      "shopTotal",
      "shopUseRight",
      "shopNotEnough",
      "shopMaxLevel",
      "shopMaxNumber",
      "shopHoverboard",
      "shopChestBox",
      "shopHeadStart",
      "shopScoreBooster",
      "shopJetpack",
      "shopSneaker",
      "shopCoinMagnet",
      "shop2xMultiplier",
      "shopHoverbike",
      "shopDetailUpgrades",
      "shopDetailHoverboard",
      "shopDetailChestbox",
      "shopDetailHeadstart",
      "shopDetailScoreBooster",
      "otherNewHighScore",
      "otherTapContinue",
      "otherTapOpen",
      "notifiTitle",
      "notifiContent",
      "adsLabel",
      "adsClose",
      "adsSkip",
      "adsWatchToEnd",
      "adsRewardEarned",
      "adsPromoHero",
      "adsPromoBoard",
      "adsPromoChallenge",
  };
  // EXPECT rather than ASSERT, so one run reports all missing keys. List keys are checked
  // separately below because Find returns null for a bare list name.
  for (std::string_view key : keys) EXPECT_NE(AllLanguages::Find(key), nullptr) << key;

  // List keys: one text per character, board and prize kind.
  const std::vector<std::pair<std::string_view, std::size_t>> lists = {
      {"heroInfoHero", 7}, {"heroInfoHoverboard", 10}, {"otherNameItemBonus", 5}, {"otherInfoItemBonus", 5}};
  for (const auto& [name, items] : lists) {
    // Searches the registry directly to reach the list as a whole. The iterators come from
    // separate Keys() calls, so those calls must refer to the same storage.
    const auto key = std::find_if(AllLanguages::Keys().begin(), AllLanguages::Keys().end(),
                                  [&](const TextKey& k) { return k.name == name; });
    // Has to stop the test on failure, since the next lines dereference the iterator.
    ASSERT_NE(key, AllLanguages::Keys().end()) << name;
    EXPECT_TRUE(key->isList) << name;
    EXPECT_EQ(key->texts.size(), items) << name;
  }
  // The sizes above are those of the registry's view of the lists; these are the sizes of the
  // static members themselves.
  EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
  EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);

  // Nothing else hides in the table under another spelling.
  std::set<std::string_view> expected(keys.begin(), keys.end());
  for (const auto& [name, items] : lists) expected.insert(name);
  std::set<std::string_view> names;
  for (const TextKey& key : AllLanguages::Keys()) {
    // insert reports false in its second member when the name was already there. With the lookups
    // above, this makes the registry hold exactly the expected names, once each. A new key
    // therefore has to be added to the list in this test as well.
    EXPECT_TRUE(names.insert(key.name).second) << "key listed twice: " << key.name;
    EXPECT_TRUE(expected.contains(key.name)) << "unexpected key: " << key.name;
  }
}

TEST(AllLanguagesTable, RegistryEntriesAreTheStaticMembers) {
  // Compares addresses, not wording: a lookup must lead to the very object that code using the
  // member reads, so a registry row wired to another member fails even if the texts are equal. The
  // indices 9 and 4 are the last items of their lists.
  EXPECT_EQ(AllLanguages::Find("menuPlay"), &AllLanguages::menuPlay);
  EXPECT_EQ(AllLanguages::Find("notifiContent"), &AllLanguages::notifiContent);
  EXPECT_EQ(AllLanguages::Find("heroInfoHero[0]"), &AllLanguages::heroInfoHero[0]);
  EXPECT_EQ(AllLanguages::Find("heroInfoHoverboard[9]"), &AllLanguages::heroInfoHoverboard[9]);
  EXPECT_EQ(AllLanguages::Find("otherInfoItemBonus[4]"), &AllLanguages::otherInfoItemBonus[4]);
}

TEST(AllLanguagesTable, FindRejectsNamesThatAreNotKeys) {
  // Near misses of real names: wrong case, a trailing space, an index on a single key, a list
  // without an index, and malformed indices. "heroInfoHero[7]" is one past the last of its 7
  // items.
  for (std::string_view name :
       {"", "menuplay", "menuPlay ", "nothing", "menuPlay[0]", "heroInfoHero", "heroInfoHero[7]", "heroInfoHero[]",
        "heroInfoHero[-1]", "heroInfoHero[+1]", "heroInfoHero[1x]", "heroInfoHero[1", "heroInfoHero[1]]", "[0]"}) {
    EXPECT_EQ(AllLanguages::Find(name), nullptr) << '"' << name << '"';
  }
}

// ---- every text is complete and well formed in every language --------------------------------

TEST(AllLanguagesTable, EveryTextHasElevenNonEmptyValidEntries) {
  for (const NamedText& text : AllTexts()) {
    // Stops before the loop indexes a row of the wrong length. The loops use a plain 11, so a
    // twelfth language needs them changed too.
    ASSERT_EQ(text.text->size(), AllLanguages::languageCount) << text.name;
    for (int language = 0; language < 11; ++language) {
      const std::string_view entry = (*text.text)[language];
      EXPECT_FALSE(entry.empty()) << Where(text, language);
      EXPECT_TRUE(DecodeUtf8(entry).has_value()) << "not UTF-8: " << Where(text, language);
      // front() and back() are undefined on an empty view. The empty entry has already been
      // reported above; it passes the UTF-8 check, since no bytes decode to an empty list.
      if (entry.empty()) continue;
      EXPECT_NE(entry.front(), ' ') << "leading space: " << Where(text, language);
      EXPECT_NE(entry.back(), ' ') << "trailing space: " << Where(text, language);
      EXPECT_EQ(entry.find("  "), std::string_view::npos) << "double space: " << Where(text, language);
    }
  }
}

TEST(AllLanguagesTable, TranslationsKeepLineBreaksTagsAndNumbers) {
  for (const NamedText& text : AllTexts()) {
    const std::string_view english = (*text.text)[kEnglish];
    const Markup englishMarkup = ReadMarkup(english);
    // English is the yardstick for the other ten languages, so comparing against a malformed
    // English text would mean nothing.
    ASSERT_TRUE(englishMarkup.balanced) << Where(text, kEnglish);
    for (int language = 1; language < 11; ++language) {
      const std::string_view entry = (*text.text)[language];
      EXPECT_EQ(Count(entry, "\n"), Count(english, "\n")) << "line breaks: " << Where(text, language);
      const Markup markup = ReadMarkup(entry);
      EXPECT_TRUE(markup.balanced) << "unbalanced tags: " << Where(text, language);
      // Compares the tags by spelling and order. A text with orange before green in English needs
      // the same sequence in each translation, even where the word order differs.
      EXPECT_EQ(markup.openings, englishMarkup.openings) << "colour tags: " << Where(text, language);
      EXPECT_EQ(markup.closings, englishMarkup.closings) << "closing tags: " << Where(text, language);
      EXPECT_EQ(DigitRuns(entry), DigitRuns(english)) << "numbers: " << Where(text, language);
      EXPECT_EQ(Count(entry, AllLanguages::gameName), Count(english, AllLanguages::gameName))
          << "game name: " << Where(text, language);
    }
  }
}

// Texts in which the game replaces a mark with a value.
TEST(AllLanguagesTable, PlaceholdersStayOnceInEveryLanguage) {
  // Holds a reference to the table's text, so a row is checked in all languages without copying
  // it.
  struct Placeholder {
    const LangText& text;
    std::string_view mark;
    std::size_t count;
  };
  const Placeholder placeholders[] = {{AllLanguages::playWinXTimes, "?", 1}};
  for (const Placeholder& p : placeholders) {
    for (int language = 0; language < 11; ++language) {
      EXPECT_EQ(Count(p.text[language], p.mark), p.count) << kLanguageCodes[language] << ": " << p.text[language];
      // The full-width mark is a different character whose UTF-8 bytes don't include the ASCII
      // "?", so the count above can't see it. A text with both marks would pass that count and
      // still show a leftover mark.
      EXPECT_EQ(Count(p.text[language], "？"), 0u) << "full-width mark is not replaced: " << p.text[language];
    }
  }
}

TEST(AllLanguagesTable, InvitationNoteShowsTheBonusPerFriendInEveryLanguage) {
  const std::string bonus = std::to_string(AllLanguages::coinBonusInvite);
  // Pins the constant to the number written in the texts. Changing the bonus means changing the
  // note in each language along with this line.
  EXPECT_EQ(bonus, "300");
  for (int language = 0; language < 11; ++language) {
    const std::string_view note = AllLanguages::menuNoteInvite[language];
    const std::size_t at = note.find(bonus);
    // Later comparisons need a real position: npos is the largest value, so the "less than" check
    // would hold for any tag found.
    ASSERT_NE(at, std::string_view::npos) << kLanguageCodes[language] << ": " << note;
    // Inside the green part, as in English.
    EXPECT_LT(note.find("<color=green>"), at) << kLanguageCodes[language];
    // In the English note the opening tag is at 37, the number at 51 and the closing tag at 69.
    // Whether a closing tag exists at all is settled by the tag counts in
    // TranslationsKeepLineBreaksTagsAndNumbers.
    EXPECT_GT(note.find("</color>"), at) << kLanguageCodes[language];
  }
}

TEST(AllLanguagesTable, NotificationTitleIsTheGameNameInEveryLanguage) {
  EXPECT_EQ(AllLanguages::gameName, "Quillmarsh");
  for (int language = 0; language < 11; ++language) {
    EXPECT_EQ(AllLanguages::notifiTitle[language], AllLanguages::gameName);
  }
}

// The English rows whose exact wording the game relies on.
TEST(AllLanguagesTable, EnglishTextsAreTheGamesOwn) {
  struct Row {
    const LangText& text;
    std::string_view english;
  };
  // Compared byte for byte, line breaks included. An edit to an English row needs the same edit
  // here, and if it changes line breaks, tags, digits or the game's name, the other languages must
  // follow.
  const Row rows[] = {
      {AllLanguages::menuWaitMoment, "Wait a moment..."},
      {AllLanguages::menuNoteInvite,
       "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more "
       "friends you invite, the more coins you will get."},
      {AllLanguages::menuInforStart, "I scored"},
      {AllLanguages::menuInforEnd, "points, in Quillmarsh, what about you?"},
      {AllLanguages::menuInforDetail, "Quillmarsh is a fun, addicting, endless running game."},
      {AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)"},
      {AllLanguages::playWinXTimes, "WIN ? TIMES"},
      {AllLanguages::playBonusContent,
       "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> "
       "for the first time play."},
      {AllLanguages::playUseHoverboard, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
      {AllLanguages::playUseHoverbike, "To use <color=lime>HOVERBIKE</color>\nTap the button with the icon"},
      {AllLanguages::playBeginMove, "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
      {AllLanguages::playCoins, "coins"},
      {AllLanguages::playKeyNeed, "NEED KEYS:"},
      {AllLanguages::playStartIn, "Resume in"},
      {AllLanguages::topNoteGetStart, "GET"},
      {AllLanguages::topNoteGetEnd, "COINS IMMEDIATELY"},
      {AllLanguages::topNoName, "No name"},
      {AllLanguages::notifiTitle, "Quillmarsh"},
      {AllLanguages::notifiContent, "You can be the best! Hurry back and put your skills at test!"},
      {AllLanguages::heroInfoHero[0],
       "Name: Max\nMale\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour"},
      {AllLanguages::heroInfoHoverboard[0], "Tourister 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg"},
      {AllLanguages::otherNameItemBonus[0], "COIN PACKAGE"},
      {AllLanguages::otherNameItemBonus[1], "KEY PACKAGE"},
      {AllLanguages::otherNameItemBonus[2], "HOVERBOARD"},
      {AllLanguages::otherNameItemBonus[3], "HEADSTART"},
      {AllLanguages::otherNameItemBonus[4], "SCOREBOOSTER"},
      {AllLanguages::otherInfoItemBonus[0], "You can use it to shop for items and upgrades."},
      {AllLanguages::otherInfoItemBonus[1], "Helps you revive when you crash."},
      {AllLanguages::otherInfoItemBonus[2], "Double-click to use when you are running."},
      {AllLanguages::otherInfoItemBonus[3], "Lets you use HOVERBIKE at any time."},
      {AllLanguages::otherInfoItemBonus[4], "Boost your score on the go."},
  };
  for (const Row& row : rows) EXPECT_EQ(row.text[kEnglish], row.english);
}

TEST(AllLanguagesTable, ProfilesNameTheirCharacterAndBoardInOrder) {
  const std::string_view characters[] = {"Max", "Stella", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki"};
  for (std::size_t i = 0; i < std::size(characters); ++i) {
    // The appended line break makes the whole name match, so "Max" is not satisfied by a longer
    // name that begins with it. The array position is the index of the profile, which fixes the
    // order of the list.
    EXPECT_TRUE(AllLanguages::heroInfoHero[i][kEnglish].starts_with("Name: " + std::string(characters[i]) + "\n"))
        << AllLanguages::heroInfoHero[i][kEnglish];
  }
  const std::string_view boards[] = {"Tourister 2000", "Outspace SL",   "Splitex G Force", "Speedster",
                                     "Impedus Magnus", "Hunny Bunny",   "Rock Guitar",     "Gold Wings of Horus",
                                     "Kareta",         "Turbo GX Sport"};
  for (std::size_t i = 0; i < std::size(boards); ++i) {
    for (int language = 0; language < 11; ++language) {
      // Board names are brand names: the first line in every language.
      EXPECT_TRUE(AllLanguages::heroInfoHoverboard[i][language].starts_with(std::string(boards[i]) + "\n"))
          << kLanguageCodes[language] << ": " << AllLanguages::heroInfoHoverboard[i][language];
    }
  }
}

// A text pasted into the wrong language's column shows up as the wrong script.
TEST(AllLanguagesTable, EachLanguageIsWrittenInItsOwnScript) {
  // Both ends are included.
  const auto inRange = [](char32_t c, char32_t from, char32_t to) { return c >= from && c <= to; };
  const auto cyrillic = [&](char32_t c) { return inRange(c, 0x0400, 0x04FF); };
  const auto arabic = [&](char32_t c) { return inRange(c, 0x0600, 0x06FF); };
  // One range for hiragana and katakana, whose blocks lie next to each other.
  const auto kana = [&](char32_t c) { return inRange(c, 0x3040, 0x30FF); };
  const auto han = [&](char32_t c) { return inRange(c, 0x4E00, 0x9FFF); };
  // Precomposed syllables only; text written in separate jamo would not count as Korean here.
  const auto hangul = [&](char32_t c) { return inRange(c, 0xAC00, 0xD7A3); };
  const auto foreignToLatin = [&](char32_t c) { return cyrillic(c) || arabic(c) || kana(c) || han(c) || hangul(c); };

  // Texts that are the same in every script: the game's name, and "OK" where a language uses it.
  const auto exempt = [](const NamedText& text, int language) {
    // Must stay narrow, because an exempt text gets no script check in that language.
    return text.name == "notifiTitle" || (text.name == "playBonusButton" && language == kJapanese);
  };
  for (const NamedText& text : AllTexts()) {
    for (int language = 0; language < 11; ++language) {
      if (exempt(text, language)) continue;
      // Invalid UTF-8 becomes an empty list here, so checks that require a script fail while
      // checks that forbid one pass. EveryTextHasElevenNonEmptyValidEntries is the test that
      // reports the bad bytes themselves.
      const std::vector<char32_t> cps = DecodeUtf8((*text.text)[language]).value_or(std::vector<char32_t>{});
      const auto any = [&](auto test) { return std::any_of(cps.begin(), cps.end(), test); };
      switch (language) {
        case kRussian:
          EXPECT_TRUE(any(cyrillic)) << Where(text, language);
          break;
        case kArabic:
          EXPECT_TRUE(any(arabic)) << Where(text, language);
          break;
        case kJapanese:
          // Either script is enough, since a short Japanese label can be written in kanji alone.
          EXPECT_TRUE(any(kana) || any(han)) << Where(text, language);
          EXPECT_FALSE(any(hangul)) << Where(text, language);
          break;
        case kKorean:
          EXPECT_TRUE(any(hangul)) << Where(text, language);
          break;
        case kChinese:
          EXPECT_TRUE(any(han)) << Where(text, language);
          // Chinese and Japanese share the han range, so the presence of kana is what gives away a
          // Japanese text in this column.
          EXPECT_FALSE(any(kana) || any(hangul)) << Where(text, language);
          break;
        default:
          // The languages in Latin letters, Vietnamese among them. One foreign character is enough
          // to fail; a mix-up between two of these languages does not show here.
          EXPECT_FALSE(any(foreignToLatin)) << Where(text, language);
          break;
      }
    }
  }
}

TEST(AllLanguagesTable, VietnameseTextsCarryTheirDiacritics) {
  // A Vietnamese text in plain ASCII has usually lost its tone marks. These few are words that
  // are written without any, or names.
  const std::set<std::string_view> plainWords = {"CAO", "XEM VIDEO", "xu", "XU", "OK", "MUA", "XE BAY", "Quillmarsh"};
  for (const NamedText& text : AllTexts()) {
    const std::string_view entry = (*text.text)[10];
    const bool ascii =
        std::all_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      // The whole entry must equal one of the words. "XEM VIDEO" passes as a complete text, but a
      // longer ASCII sentence containing it does not.
      EXPECT_TRUE(plainWords.contains(entry)) << "no diacritics: " << Where(text, 10);
    }
  }
  EXPECT_EQ(AllLanguages::menuPlay[10], "CHƠI");
  EXPECT_EQ(AllLanguages::listLanguage[10], "Tiếng Việt");
}

// ---- languages: names, codes, support, fonts --------------------------------------------------

TEST(AllLanguagesLanguages, NamesCodesAndSupportInTableOrder) {
  const std::string_view names[] = {"English", "Русский", "Français", "Deutsche", "Español",   "Português",
                                    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(AllLanguages::listLanguage[i], names[i]) << i;
    // Ties the codes used in this file's messages to the table's own, in the same order.
    EXPECT_EQ(AllLanguages::listLangShort[i], kLanguageCodes[i]) << i;
    EXPECT_TRUE(AllLanguages::listSupport[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(AllLanguages::listSupport.size(), 11u);
}

TEST(AllLanguagesLanguages, EachLanguageHasFontsForItsScript) {
  for (int i = 0; i < 11; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // The two font lists run in parallel by language index: the same family, bold in A and regular
    // in B. The family checks below therefore look only at A.
    EXPECT_EQ(AllLanguages::fontFacesA[index].family, AllLanguages::fontFacesB[index].family) << i;
    EXPECT_EQ(AllLanguages::fontFacesA[index].style, "Bold") << i;
    EXPECT_EQ(AllLanguages::fontFacesB[index].style, "Regular") << i;
  }
  EXPECT_EQ(AllLanguages::fontFacesA[kArabic].family, "Noto Sans Arabic");
  EXPECT_EQ(AllLanguages::fontFacesA[kJapanese].family, "Noto Sans CJK JP");
  EXPECT_EQ(AllLanguages::fontFacesA[kKorean].family, "Noto Sans CJK KR");
  EXPECT_EQ(AllLanguages::fontFacesA[kChinese].family, "Noto Sans CJK SC");
  // The indices not named above. Russian (1) and Vietnamese (10) share the family of the Western
  // European languages.
  for (int latinOrCyrillic : {0, 1, 2, 3, 4, 5, 10}) {
    EXPECT_EQ(AllLanguages::fontFacesA[static_cast<std::size_t>(latinOrCyrillic)].family, "Noto Sans");
  }
}

TEST(AllLanguagesLanguages, LookupOutsideTheLanguagesIsAnError) {
  // The index operator checks its range and throws, so -1 and 11, just outside each end, must not
  // read a neighbouring text. The cast to void marks the result as deliberately unused.
  EXPECT_THROW((void)AllLanguages::menuPlay[-1], std::out_of_range);
  EXPECT_THROW((void)AllLanguages::menuPlay[11], std::out_of_range);
  EXPECT_EQ(AllLanguages::menuPlay[0], "PLAY");
  EXPECT_EQ(AllLanguages::menuPlay[10], "CHƠI");
}

}  // namespace
}  // namespace qm
