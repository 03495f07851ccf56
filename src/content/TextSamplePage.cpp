/*
 * Shows translations on a page of their own: one column holding the language's name and then one
 * line per text key. The script command has its arguments tested by Check, and BuildTextSamplePage
 * tests them again by throwing, because it can also be called directly. The language index found
 * from the code picks the translation, the fonts and the side the lines start from.
 */
#include "content/TextSamplePage.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/text/AllLanguages.h"
#include "game/text/LanguageChoice.h"
#include "game/ui/FollowReadingDirection.h"

namespace qm::content {

namespace {

constexpr Color kBackground{0.08f, 0.11f, 0.18f, 1};
constexpr Color kTitleColour{1.0f, 0.78f, 0.3f, 1};

// What is wrong with the command's arguments, or nothing.
std::string Check(const ScriptCommand::Args& args) {
  // Reads args[0] without a size test; the command is registered with a minimum of one argument.
  if (!FindLanguageIndex(args[0])) return "showtext: '" + args[0] + "' is not a language code";
  for (size_t i = 1; i < args.size(); ++i) {
    // Names the first key that fails, so a list with two bad keys reports them one run at a time.
    if (AllLanguages::Find(args[i]) == nullptr) return "showtext: '" + args[i] + "' is not a text key";
  }
  return {};
}

ui::Text& AddLine(Engine& engine, GameObject& parent, const char* name, std::string text, const ui::UiFont& font,
                  int size, Color colour, ui::TextAnchor alignment) {
  GameObject& line = engine.CreateObject(name, &parent);
  line.AddComponent<ui::RectTransform>();
  auto& t = line.AddComponent<ui::Text>();
  t.font = font;
  t.fontSize = size;
  t.color = colour;
  t.alignment = alignment;
  t.raycastTarget = false;
  t.SetText(std::move(text));
  return t;
}

}  // namespace

GameObject& BuildTextSamplePage(Engine& engine, std::string_view code, const std::vector<std::string>& keys) {
  const std::optional<int> language = FindLanguageIndex(code);
  if (!language) throw std::invalid_argument("text sample: '" + std::string(code) + "' is not a language code");
  // A page from an earlier call goes first, so repeated commands replace the page instead of
  // stacking canvases of the same name.
  if (GameObject* old = engine.FindPath(kTextSamplePageName)) engine.DestroyImmediate(*old);

  Engine::BuildScope build(engine);
  GameObject& canvas = engine.CreateObject(kTextSamplePageName);
  canvas.AddComponent<ui::RectTransform>();
  canvas.AddComponent<ui::Canvas>().sortingOrder = 100;
  GameObject& page = engine.CreateObject("Page", &canvas);
  page.AddComponent<ui::RectTransform>().Stretch();
  page.AddComponent<ui::Image>().color = kBackground;
  GameObject& column = engine.CreateObject("Texts", &page);
  column.AddComponent<ui::RectTransform>().Stretch();
  auto& group = column.AddComponent<ui::VerticalLayoutGroup>();
  group.padding = {24, 24, 28, 24};
  group.spacing = 22;
  group.childControlHeight = true;

  // Right-to-left languages read from the right edge.
  const bool rightToLeft = FollowReadingDirection::ReadsFromRight(*language);
  // Chosen once for the whole page, so the title and the texts share one edge.
  const ui::TextAnchor alignment = rightToLeft ? ui::TextAnchor::UpperRight : ui::TextAnchor::UpperLeft;
  AddLine(engine, column, "Language", std::string(AllLanguages::listLanguage[*language]), TitleFontOf(*language), 34,
          kTitleColour, alignment);
  for (const std::string& key : keys) {
    const LangText* text = AllLanguages::Find(key);
    if (text == nullptr) throw std::invalid_argument("text sample: '" + key + "' is not a text key");
    // Each key's entry holds its translations by language index; the key doubles as the object's
    // name.
    AddLine(engine, column, key.c_str(), std::string((*text)[*language]), BodyFontOf(*language), 24, Color(1, 1, 1, 1),
            alignment);
  }
  return canvas;
}

void RegisterTextSamplePage() {
  ScriptCommands::Register(
      {"showtext", 1, -1, "a language code and text keys", Check, [](const ScriptCommand::Args& args) {
         // Without a running engine the command does nothing.
         if (Engine* engine = Engine::CurrentOrNull()) {
           // With a code alone the key list is empty and the page shows just the language's name.
           BuildTextSamplePage(*engine, args[0], {args.begin() + 1, args.end()});
         }
       }});
}

}  // namespace qm::content
