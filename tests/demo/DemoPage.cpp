/*
 * Builds a UI page in code and keeps its captions and layout current. BuildDemoPage creates the
 * canvas and the page with its controller, then the builders add the button, slider and language
 * list and hand the controller Refs to what it must change later. The widgets reach the controller
 * by message name, sent to the page object it sits on. On each update the controller compares the
 * screen's shape with the last one and lays the page out again when it has changed.
 * RegisterDemoPage puts all this behind a script command.
 */
#include "tests/demo/DemoPage.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Script.h"
#include "engine/text/LanguageFonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace qm::demo {

namespace {

// The tag picks the fonts and the reading direction of a row; the other two strings are shown as
// they are.
struct LanguageLine {
  const char* tag;
  const char* name;
  const char* sentence;
};

// One line per interface language, in the language table's order.
constexpr std::array<LanguageLine, 11> kLines{{
    {"en", "English", "Run, jump and collect the coins!"},
    {"ru", "Русский", "Беги, прыгай и собирай монеты!"},
    {"fr", "Français", "Cours, saute et ramasse les pièces !"},
    {"de", "Deutsche", "Lauf, spring und sammle die Münzen!"},
    {"es", "Español", "¡Corre, salta y recoge las monedas!"},
    {"pt", "Português", "Corra, pule e pegue as moedas!"},
    {"ar", "عربى", "اركض واقفز واجمع العملات!"},
    {"ja", "日本語", "走って、跳んで、コインを集めよう！"},
    {"ko", "한국어", "달리고, 점프하고, 코인을 모으세요!"},
    {"zh", "中文", "奔跑、跳跃、收集金币！"},
    {"vi", "Tiếng Việt", "Chạy, nhảy và thu thập xu!"},
}};

constexpr Color kBackground{0.08f, 0.11f, 0.18f, 1};
constexpr Color kPanel{0.14f, 0.19f, 0.29f, 1};
constexpr Color kAccent{1.0f, 0.72f, 0.2f, 1};

// Makes a child of fixed size at one anchor point. With the anchor {0.5, 1} used for the controls,
// a negative y in pos moves it down from the parent's top edge.
GameObject& Rect(Engine& engine, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 pos = {0, 0}) {
  GameObject& go = engine.CreateObject(name, &parent);
  go.AddComponent<ui::RectTransform>().Place(anchor, size, pos);
  return go;
}

// Makes a child that fills its parent and follows when the parent is resized, which the page
// relies on when the orientation changes.
GameObject& Stretched(Engine& engine, const char* name, GameObject& parent) {
  GameObject& go = engine.CreateObject(name, &parent);
  go.AddComponent<ui::RectTransform>().Stretch();
  return go;
}

ui::Image& Paint(GameObject& go, Color c) {
  auto& image = go.AddComponent<ui::Image>();
  image.color = c;
  return image;
}

// Adds a text in the default font of the given language, the title face or the body face. Returns
// the component so that callers can recolour it or keep a Ref to it.
ui::Text& Label(GameObject& go, std::string s, int size, ui::TextAnchor align, std::string_view language = "en",
                bool title = true) {
  auto& text = go.AddComponent<ui::Text>();
  const text::LanguageFonts fonts = text::DefaultFontsForLanguage(language);
  const text::FontChoice& choice = title ? fonts.title : fonts.body;
  text.font = {std::string(choice.family), choice.weight, false, std::string(language)};
  text.fontSize = size;
  text.alignment = align;
  // Keeps the caption from taking the pointer, so a press on the button's label still reaches the
  // button.
  text.raycastTarget = false;
  text.SetText(std::move(s));
  return text;
}

// Keeps the counter and value captions of the page up to date.
class DemoPageController : public ComponentOf<DemoPageController> {
 public:
  // Set by BuildButton and BuildSlider. The handlers test them first, so a missing caption is
  // skipped, though the press is still counted.
  Ref<ui::Text> pressCaption;
  Ref<ui::Text> sliderCaption;
  int presses = 0;

  // The two halves of the page that Arrange moves. They are filled in while the page is built.
  Ref<ui::RectTransform> controls;
  Ref<ui::RectTransform> list;
  // The starting -1 matches neither shape, so the first Arrange with both Refs set does a layout.
  int orientation = -1;  // 0 portrait, 1 landscape

  // These names have to match the strings given to AddMessage in BuildButton and BuildSlider,
  // since the widgets find the handlers by name.
  DemoPageController() {
    RegisterMessage("ButtonPressClick", &DemoPageController::ButtonPressClick);
    RegisterMessage("SliderChanged", &DemoPageController::SliderChanged);
  }
  // Portrait: controls on top, the list below. Landscape: side by side.
  void Update() override { Arrange(); }
  void Arrange() {
    const Vec2 screen = ui::UiSystem::Of(engine()).screenSize();
    // A square screen counts as portrait, because the comparison is strict.
    const int now = screen.x > screen.y ? 1 : 0;
    ui::RectTransform* c = controls.get();
    ui::RectTransform* l = list.get();
    // Returns before orientation is stored, so a call made while a Ref is empty doesn't mark the
    // layout as done and a later one can still do it.
    if (now == orientation || !c || !l) return;
    orientation = now;
    if (now == 0) {
      // The controls take a strip 290 high along the top edge; with the pivot at the top it
      // extends downward. The list starts 300 below the top, which leaves a gap of 10.
      c->SetAnchors({0, 1}, {1, 1});
      c->SetPivot({0.5f, 1});
      c->SetSizeDelta({0, 290});
      c->SetAnchoredPosition({0, 0});
      l->Stretch(20, 20, 20, 300);
    } else {
      c->SetAnchors({0, 0}, {0.5f, 1});
      c->SetPivot({0.5f, 0.5f});
      c->SetSizeDelta({0, 0});
      c->SetAnchoredPosition({0, 0});
      // The list gets the right half, 30 smaller in both directions, so 15 is free on every side.
      // The shift of -5 makes that 10 on the left and 20 on the right.
      l->SetAnchors({0.5f, 0}, {1, 1});
      l->SetPivot({0.5f, 0.5f});
      l->SetSizeDelta({-30, -30});
      l->SetAnchoredPosition({-5, 0});
    }
  }
  // Receives the button's message. The tags colour just the number, and the ending follows the
  // count: "1 time", "2 times".
  void ButtonPressClick() {
    ++presses;
    if (ui::Text* t = pressCaption.get())
      t->SetText("Pressed <color=#FFB833>" + std::to_string(presses) + "</color> time" + (presses == 1 ? "" : "s"));
  }
  // Receives the slider's value as a fraction and shows it as a rounded percentage: 0.456 gives
  // 46.
  void SliderChanged(float value) {
    if (ui::Text* t = sliderCaption.get())
      t->SetText("Volume " + std::to_string(static_cast<int>(std::lround(value * 100))) + " %");
  }
  // Passes the Ref fields to the remapper. A Ref added to this class has to be listed here too, or
  // the remapper won't see it.
  void RemapRefs(RefRemapper& remap) override {
    remap(pressCaption);
    remap(sliderCaption);
    remap(controls);
    remap(list);
  }
};

// Button and caption are both 180 wide with centres at -100 and 100, which leaves 20 between them.
void BuildButton(Engine& engine, GameObject& parent, GameObject& page, DemoPageController& controller) {
  GameObject& button = Rect(engine, "ButtonPress", parent, {0.5f, 1}, {180, 64}, {-100, -150});
  Paint(button, kAccent);
  auto& b = button.AddComponent<ui::Button>();
  // The message goes to the page and not to the button, because the controller is a component of
  // the page.
  b.onClick.AddMessage(page, "ButtonPressClick");
  GameObject& label = Stretched(engine, "Label", button);
  Label(label, "PRESS", 28, ui::TextAnchor::MiddleCenter).color = kBackground;
  GameObject& caption = Rect(engine, "TextPresses", parent, {0.5f, 1}, {180, 64}, {100, -150});
  ui::Text& t = Label(caption, "Not pressed yet", 22, ui::TextAnchor::MiddleLeft, "en", false);
  controller.pressCaption = Ref<ui::Text>(&t);
}

void BuildSlider(Engine& engine, GameObject& parent, GameObject& page, DemoPageController& controller) {
  GameObject& caption = Rect(engine, "TextVolume", parent, {0.5f, 1}, {380, 30}, {0, -210});
  // The text is written by hand to agree with the starting value below. Change both together.
  controller.sliderCaption = Ref<ui::Text>(&Label(caption, "Volume 60 %", 22, ui::TextAnchor::MiddleLeft, "en", false));
  GameObject& sliderObject = Rect(engine, "SliderVolume", parent, {0.5f, 1}, {380, 24}, {0, -250});
  Paint(sliderObject, kPanel);
  GameObject& fillArea = Stretched(engine, "FillArea", sliderObject);
  GameObject& fill = Stretched(engine, "Fill", fillArea);
  Paint(fill, Color(0.3f, 0.75f, 0.45f, 1));
  GameObject& handle = Rect(engine, "Handle", fillArea, {0.5f, 0.5f}, {28, 12});
  Paint(handle, Color(1, 1, 1, 1));
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  // The slider drives these two rects, so they must exist before it is wired up.
  slider.fillRect = Ref<ui::RectTransform>(fill.GetComponent<ui::RectTransform>());
  slider.handleRect = Ref<ui::RectTransform>(handle.GetComponent<ui::RectTransform>());
  // Sets the start value without sending SliderChanged, so the caption doesn't follow from this
  // call.
  slider.SetValueWithoutNotify(0.6f);
  slider.onValueChanged.AddMessage(page, "SliderChanged");
}

// Builds the masked view, a content column inside it and one row per language. Returns the view's
// rect, since the view is what Arrange moves while the content scrolls within it.
ui::RectTransform& BuildLanguageList(Engine& engine, GameObject& page) {
  GameObject& view = Stretched(engine, "ScrollLanguages", page);
  Paint(view, kPanel);
  view.AddComponent<ui::Mask>();
  GameObject& content = engine.CreateObject("Content", &view);
  auto& contentRt = content.AddComponent<ui::RectTransform>();
  // Anchored and pivoted at the top edge, so the column grows downward as rows are added and the
  // first language stays at the top.
  contentRt.SetAnchors({0, 1}, {1, 1});
  contentRt.SetPivot({0.5f, 1});
  contentRt.SetSizeDelta({0, 0});
  auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
  group.padding = {12, 12, 10, 10};
  group.spacing = 8;
  // The content takes its height from its rows: eleven of 76 make 836, ten gaps of 8 add 80, and
  // the padding comes on top.
  content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::Fit::PreferredSize;
  for (const LanguageLine& line : kLines) {
    GameObject& row = Rect(engine, "Item", content, {0.5f, 0.5f}, {10, 10});
    Paint(row, Color(1, 1, 1, 0.06f));
    row.AddComponent<ui::LayoutElement>().preferredHeight = 76;
    // Wrapped in a string_view to compare the characters; two plain pointers would compare
    // addresses.
    const bool rightToLeft = std::string_view(line.tag) == "ar";
    GameObject& name = engine.CreateObject("Name", &row);
    // The insets are left, bottom, right, top. In a row 76 high the name covers 40 to 72 from the
    // bottom and the sentence 4 to 40, so they meet without overlapping.
    name.AddComponent<ui::RectTransform>().Stretch(8, 40, 8, 4);
    Label(name, line.name, 22, rightToLeft ? ui::TextAnchor::UpperRight : ui::TextAnchor::UpperLeft, line.tag).color =
        kAccent;
    GameObject& sentence = engine.CreateObject("Sentence", &row);
    sentence.AddComponent<ui::RectTransform>().Stretch(8, 4, 8, 36);
    Label(sentence, line.sentence, 20, rightToLeft ? ui::TextAnchor::LowerRight : ui::TextAnchor::LowerLeft, line.tag,
          false);
  }
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.content = Ref<ui::RectTransform>(&contentRt);
  scroll.horizontal = false;
  return *view.GetComponent<ui::RectTransform>();
}

}  // namespace

GameObject& BuildDemoPage(Engine& engine) {
  Engine::BuildScope build(engine);
  GameObject& canvas = engine.CreateObject(kDemoPageName);
  canvas.AddComponent<ui::RectTransform>();
  canvas.AddComponent<ui::Canvas>().sortingOrder = 100;
  GameObject& page = Stretched(engine, "Page", canvas);
  Paint(page, kBackground);
  // Added before the controls and the list exist; its Refs are filled in as those are made.
  auto& controller = page.AddComponent<DemoPageController>();
  GameObject& controls = Stretched(engine, "Controls", page);
  controller.controls = Ref<ui::RectTransform>(controls.GetComponent<ui::RectTransform>());

  GameObject& title = Rect(engine, "Title", controls, {0.5f, 1}, {400, 70}, {0, -50});
  ui::Text& titleText = Label(title, "UI toolkit", 44, ui::TextAnchor::MiddleCenter);
  auto& gradient = title.AddComponent<ui::GradientEffect>();
  gradient.startColor = Color(1, 1, 1, 1);
  gradient.endColor = kAccent;
  (void)titleText;
  GameObject& subtitle = Rect(engine, "Subtitle", controls, {0.5f, 1}, {400, 30}, {0, -95});
  Label(subtitle, "Eleven languages, <color=green>one</color> <color=#66CCFF>canvas</color>", 20,
        ui::TextAnchor::MiddleCenter, "en", false);

  BuildButton(engine, controls, page, controller);
  BuildSlider(engine, controls, page, controller);
  controller.list = Ref<ui::RectTransform>(&BuildLanguageList(engine, page));
  // Lays the page out once by hand so that it is right before the controller's first Update. This
  // has to come after both halves are set, or Arrange returns without doing anything.
  controller.Arrange();
  return canvas;
}

void RegisterDemoPage(Engine& engine) {
  ui::UiSystem::Of(engine);
  // Looks the engine up when the command runs instead of capturing one. With no current engine, or
  // with the page already there, the command does nothing, so running it twice doesn't stack two
  // pages.
  ScriptCommands::Register({"uidemo", 0, 0, "no arguments", nullptr, [](const ScriptCommand::Args&) {
                              if (Engine* e = Engine::CurrentOrNull(); e && !e->FindPath(kDemoPageName))
                                BuildDemoPage(*e);
                            }});
}

}  // namespace qm::demo
