/*
 * Expands the text table twice: first into the definitions of the text members, then into an index
 * that pairs each key's name with a view of its texts. Lookup by name scans that index from the
 * front and returns pointers into the constant tables, so nothing is copied or allocated.
 */
#include "game/text/AllLanguages.h"

#include <algorithm>
#include <charconv>

namespace qm {

// The header's parser subtracts '0' from each character without checking it, so a stray sign or
// space would give a wrong number; a new amount must be entered here too.
static_assert(AllLanguages::coinBonusInvite == 300, "QM_INVITE_COINS must be a plain decimal number");

// The texts: constant-initialised, so they are complete before any code (static constructors of
// other files included) can read them.
#define QM_TEXT(key, ...) constinit const LangText AllLanguages::key{__VA_ARGS__};
#define QM_TEXT_LIST(key, count, ...) constinit const std::array<LangText, count> AllLanguages::key{__VA_ARGS__};
#include "game/text/AllLanguagesTable.inc"
#undef QM_TEXT
#undef QM_TEXT_LIST

namespace {

// A plain key is viewed as a span of one text, so both kinds of key share one type and isList
// tells them apart.
#define QM_TEXT(key, ...) TextKey{#key, std::span<const LangText>(&AllLanguages::key, 1), false},
#define QM_TEXT_LIST(key, count, ...) TextKey{#key, std::span<const LangText>(AllLanguages::key), true},
constinit const TextKey kKeys[] = {
#include "game/text/AllLanguagesTable.inc"
};
#undef QM_TEXT
#undef QM_TEXT_LIST

const TextKey* FindKey(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kKeys), std::end(kKeys), [name](const TextKey& key) { return key.name == name; });
  return found == std::end(kKeys) ? nullptr : found;
}

}  // namespace

std::span<const TextKey> AllLanguages::Keys() { return kKeys; }

const LangText* AllLanguages::Find(std::string_view name) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos) {
    const TextKey* key = FindKey(name);
    return key != nullptr && !key->isList ? key->texts.data() : nullptr;
  }
  // "key[item]": a list key and a decimal item index, nothing before or after.
  if (name.size() < open + 3 || name.back() != ']') return nullptr;
  const TextKey* key = FindKey(name.substr(0, open));
  if (key == nullptr || !key->isList) return nullptr;
  // For "heroInfoHero[2]" open is 12 and the size 15, which leaves one character, "2".
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  std::size_t item = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), item);
  // Parsing stops at the first non-digit, so "2x" would pass as 2 without the end check; an
  // overflowing number sets error.
  if (error != std::errc() || end != digits.data() + digits.size()) return nullptr;
  return item < key->texts.size() ? &key->texts[item] : nullptr;
}

}  // namespace qm
