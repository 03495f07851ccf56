// The language list dialog on a small dialog built in code, over a real preference file.
#include "game/text/MessageListLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/text/AllLanguages.h"
#include "game/text/ButtonLanguage.h"

namespace qm {
namespace {

// Both numbers are row indices in the AllLanguages tables and at the same time values of
// Modules::indexLanguage. The saved profile holds a short code instead: the tests expect index 3
// to be stored as "DE" and index 8 as "KR".
constexpr int kGerman = 3, kKorean = 8;

// Stands for a dialog or page that relabels itself when the list asks: it counts the requests
// and writes its label from the current language, as the real ones do.
class Relabelled : public ComponentOf<Relabelled> {
 public:
  // The message name is a parameter so that one class can stand for three receivers that listen to
  // different messages. The count goes up before the label is looked at, so a request counts even
  // without a label. The text is read from Modules::indexLanguage when the message arrives, so the
  // list must set the new index before it sends, or the label keeps the old language.
  explicit Relabelled(std::string message) {
    RegisterMessage(std::move(message), [](Component& c, const MessageArg&) {
      auto& self = static_cast<Relabelled&>(c);
      ++self.redraws;
      if (ui::Text* label = self.label.get())
        label->SetText(std::string(AllLanguages::menuSetting[Modules::indexLanguage]));
    });
  }
  int redraws = 0;
  Ref<ui::Text> label;
};

// SetUp builds the dialog with a single row, and StartShowMessage fills the list from it. Three
// Relabelled objects take the places of the settings box, the pause box and the main page. The
// index, the page and the audio sources are shared through Modules, so SetUp assigns the page and
// the sources anew for each test.
class MessageListLanguageTest : public test::ProfileFixture {
 protected:
  void SetUp() override {
    Modules::LoadDataSave();  // the device key and the settings, as at start-up
    input = &engine().AddSystem(std::make_unique<Input>(engine()));
    ui::UiSystem::Of(engine()).SetTarget(&screen);
    Engine::BuildScope build(engine());
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();

    dialog = &engine().CreateObject("MesListLanguage", &canvas);
    dialog->AddComponent<ui::RectTransform>().Stretch();
    list = &dialog->AddComponent<MessageListLanguage>();
    GameObject& title = engine().CreateObject("TextTitle", dialog);
    title.AddComponent<ui::RectTransform>();
    list->textTitle = &title.AddComponent<ui::Text>();

    GameObject& content = engine().CreateObject("Content", dialog);
    content.AddComponent<ui::RectTransform>().Stretch();
    content.AddComponent<ui::VerticalLayoutGroup>();
    list->contentList = &content;
    // This one row is both the template and the first entry. It stays in the list as "Item" for
    // language 0, and the other ten rows are copies of it, so whatever is added to it here appears
    // in each of them.
    GameObject& row = engine().CreateObject("Item", &content);
    row.AddComponent<ui::RectTransform>();
    row.AddComponent<ui::Image>();
    // The message goes to the row itself. In a copied row it must reach the copy, or pressing
    // "ItemKR" would not choose Korean.
    row.AddComponent<ui::Button>().onClick.AddMessage(row, "ClickButton");
    row.AddComponent<ButtonLanguage>();
    GameObject& avatar = engine().CreateObject("Avatar", &row);
    avatar.AddComponent<ui::RectTransform>();
    avatar.AddComponent<ui::Image>();
    GameObject& name = engine().CreateObject("Name", &row);
    name.AddComponent<ui::RectTransform>();
    name.AddComponent<ui::Text>();
    anim::DialogController::Attach(*dialog);

    // Each receiver answers a different message, so a list that sent the wrong name to one of them
    // would leave its redraw count at 0.
    setting = &AddRelabelled(canvas, "Setting", "StartShowMessage");
    pause = &AddRelabelled(canvas, "Pause", "UpdateLanguages");
    page = &AddRelabelled(canvas, "Page", "ChangeAllLanguage");
    list->settingBox = &setting->gameObject();
    list->pauseBox = &pause->gameObject();
    Modules::pageMainGame = page;

    GameObject& sounds = engine().CreateObject("Sounds");
    // The list is replaced by a single source, so index 0 is the one SoundPlayed looks at.
    Modules::audioSource = {&sounds.AddComponent<AudioSource>()};
    // 2205 samples at 22050 per second last 0.1 s. That outlasts one frame of 1/60 s, so a sound
    // started during a frame can still be seen playing after it.
    Modules::audioButton = std::make_shared<AudioClip>("audioButton", 1, 22050, std::vector<int16_t>(2205, 1000));
  }

  Relabelled& AddRelabelled(GameObject& canvas, const char* name, const char* message) {
    GameObject& object = engine().CreateObject(name, &canvas);
    object.AddComponent<ui::RectTransform>();
    auto& relabelled = object.AddComponent<Relabelled>(message);
    relabelled.label = &object.AddComponent<ui::Text>();
    return relabelled;
  }

  // Starts the opening animation, then fills the list as a separate step, and runs one frame. The
  // animation is still under way on return; tests that need the dialog fully open run 30 more
  // frames.
  void Open() {
    dialog->GetComponent<anim::DialogController>()->Open();
    list->StartShowMessage();
    Frame();
  }
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().Frame(1.0 / 60.0);
  }
  // Returns the children in list order, hidden ones included, so right after a rebuild a caller
  // has to check activeSelf to know what is on screen.
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> rows;
    GameObject& content = *list->contentList;
    for (size_t i = 0; i < content.childCount(); ++i) rows.push_back(content.GetChild(i));
    return rows;
  }
  static const ui::Text& NameOf(GameObject& row) { return *row.FindChild("Name")->GetComponent<ui::Text>(); }
  // Tells whether the source is playing at this moment, not whether it ever played. It has to be
  // asked within the clip's 0.1 s.
  bool SoundPlayed() const { return Modules::audioSource[0]->isPlaying(); }

  RecordingCanvas2D screen{{480, 800}};
  Input* input = nullptr;
  GameObject* dialog = nullptr;
  MessageListLanguage* list = nullptr;
  Relabelled* setting = nullptr;
  Relabelled* pause = nullptr;
  Relabelled* page = nullptr;
};

// German is set before opening so that the title has to follow the current language while the rows
// keep to their own.
TEST_F(MessageListLanguageTest, ListsEveryLanguageInTableOrderInItsOwnFont) {
  Modules::indexLanguage = kGerman;
  Open();
  EXPECT_EQ(list->textTitle->text(), std::string(AllLanguages::menuLanguage[kGerman]));
  EXPECT_EQ(list->textTitle->font, TitleFontOf(kGerman));
  const std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), AllLanguages::languageCount);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    GameObject& row = *rows[static_cast<size_t>(i)];
    // The template row keeps its plain name and the copies add their short code, so row 8 is
    // "ItemKR". The pressing test finds its row by that name.
    EXPECT_EQ(row.name(), i == 0 ? "Item" : "Item" + std::string(AllLanguages::listLangShort[i]));
    EXPECT_EQ(NameOf(row).text(), std::string(AllLanguages::listLanguage[i]));
    EXPECT_EQ(NameOf(row).font, TitleFontOf(i)) << "each name in its own language's font A";
    EXPECT_EQ(NameOf(row).missingGlyphs(), 0) << AllLanguages::listLanguage[i];
    const auto* button = row.GetComponent<ButtonLanguage>();
    EXPECT_EQ(button->indexLang, i);
    EXPECT_EQ(button->listLanguageBox.get(), dialog);
  }
  // These two literals pin rows 6 and 7 independently of TitleFontOf, which the loop above uses
  // for its expected values.
  EXPECT_EQ(NameOf(*rows[6]).font.family, "Noto Sans Arabic");
  EXPECT_EQ(NameOf(*rows[7]).font.language, "ja");
}

TEST_F(MessageListLanguageTest, RowsShowTheFlagsThereAreIcons) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine());
  PixelImage picture;
  picture.width = picture.height = 2;
  // Four bytes for each of the 2 x 2 pixels make 16.
  picture.rgba.assign(16, 255);
  icons.Register("FlagEN", picture);
  icons.Register("FlagRU", picture);
  AllLanguages::listIconLang = {"FlagEN", "FlagRU"};  // fewer icons than languages
  Open();
  // The icon table is shared by the whole process, so it is emptied before any assertion can leave
  // the test. The rows took their sprites while Open ran and no longer need it.
  AllLanguages::listIconLang.clear();
  const std::vector<GameObject*> rows = Rows();
  auto flag = [&](size_t row) { return rows[row]->FindChild("Avatar")->GetComponent<ui::Image>()->sprite; };
  EXPECT_EQ(flag(0).texture, icons.Find("FlagEN").texture);
  EXPECT_EQ(flag(1).texture, icons.Find("FlagRU").texture);
  // Without this the two comparisons above would also pass if the icons were not found and both
  // textures were empty.
  EXPECT_TRUE(flag(0).valid());
  // Rows past the icons show none, not the flag of the row they were copied from.
  EXPECT_FALSE(flag(2).valid());
  // Row 10 is the last of the eleven, so the gap is checked at both ends.
  EXPECT_FALSE(flag(10).valid());
}

TEST_F(MessageListLanguageTest, OpeningAgainRebuildsTheListWithoutGrowingIt) {
  Open();
  Modules::indexLanguage = kKorean;
  list->StartShowMessage();
  // Until the end of the frame the old copies are hidden, so the list never shows twice.
  size_t shown = 0;
  // Each visible row adds 1 and each hidden one 0. No frame has run since the second
  // StartShowMessage, so rows of the first opening may still be among the children.
  for (GameObject* row : Rows()) shown += row->activeSelf();
  EXPECT_EQ(shown, AllLanguages::languageCount);
  Frame();
  EXPECT_EQ(Rows().size(), AllLanguages::languageCount);
  EXPECT_EQ(list->textTitle->text(), std::string(AllLanguages::menuLanguage[kKorean]));
}

TEST_F(MessageListLanguageTest, PressingARowSwitchesSavesRelabelsAndCloses) {
  Open();
  Frame(30);  // opened
  // Capturing starts after the dialog has opened, so the saved keys below come from the press
  // alone.
  CaptureEvents();
  GameObject* korean = dialog->FindDescendant("ItemKR");
  ASSERT_NE(korean, nullptr);
  // The press goes through the button and the row's ClickButton message rather than straight to
  // ChangeLanguage, so the wiring of a copied row is tested too.
  ASSERT_TRUE(korean->GetComponent<ui::Button>()->Click());

  EXPECT_EQ(Modules::indexLanguage, kKorean);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveSetLanguage), "KR");
  const std::vector<std::string> saved = SavedKeys();
  EXPECT_NE(std::find(saved.begin(), saved.end(), "SaveSetLanguage"), saved.end());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "SaveSetVolumeBG"), saved.end()) << "all settings are saved";
  // Exactly one redraw is expected; a second would mean the list had asked twice for one press.
  EXPECT_EQ(setting->redraws, 1);
  EXPECT_EQ(pause->redraws, 1);
  EXPECT_EQ(page->redraws, 1);
  EXPECT_EQ(setting->label->text(), std::string(AllLanguages::menuSetting[kKorean]));
  EXPECT_EQ(page->label->text(), std::string(AllLanguages::menuSetting[kKorean]));
  EXPECT_TRUE(SoundPlayed());

  Frame(30);  // the closing animation hides the dialog
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(Modules::indexLanguage, kKorean);

  // A later start reads the choice back.
  Restart();
  // Loading has to turn the stored "KR" back into index 8.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::indexLanguage, kKorean);
}

// Covers two ways a receiver can be absent: a reference that was never filled (pause box and page)
// and one whose object has since been destroyed (settings box). The choice must still be stored in
// both cases.
TEST_F(MessageListLanguageTest, ObjectsWithoutARedrawAreLeftAlone) {
  list->pauseBox = Ref<GameObject>();
  Modules::pageMainGame = Ref<Component>();
  engine().Destroy(setting->gameObject());
  // Lets the destruction take effect before the list is opened.
  Frame();
  Open();
  list->ChangeLanguage(kGerman);
  EXPECT_EQ(Modules::indexLanguage, kGerman);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveSetLanguage), "DE");
}

TEST_F(MessageListLanguageTest, AnIndexThatIsNoLanguageChangesNothing) {
  Modules::indexLanguage = kGerman;
  Open();
  CaptureEvents();
  // Valid indices run from 0 to 10, so these are one below the range, the first one past it and
  // one far beyond.
  for (int bad : {-1, 11, 1000}) list->ChangeLanguage(bad);
  EXPECT_EQ(Modules::indexLanguage, kGerman);
  EXPECT_TRUE(SavedKeys().empty());
  EXPECT_EQ(setting->redraws, 0);
  // Half a second is the time in which the pressing test sees the dialog close, so a close started
  // by mistake would show here.
  Frame(30);
  EXPECT_TRUE(dialog->activeSelf()) << "the list stays open";
}

TEST_F(MessageListLanguageTest, BackKeyClosesTheOpenListWithTheButtonSound) {
  Open();
  Frame(30);
  input->InjectBack();
  Frame();
  // After one frame the animator may already have entered "Close" or may still hold the trigger,
  // and either proves that closing has begun.
  EXPECT_TRUE(dialog->GetComponent<anim::Animator>()->IsInState("Close") ||
              dialog->GetComponent<anim::Animator>()->IsTriggerSet("TriClose"));
  EXPECT_TRUE(SoundPlayed());
  // Silences the first sound, so that anything heard after the second back key must come from that
  // key.
  Modules::audioSource[0]->Stop();
  input->InjectBack();  // already closing: nothing more to close
  Frame();
  EXPECT_FALSE(SoundPlayed());
  Frame(30);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(Modules::indexLanguage, 0) << "closing keeps the language";
}

TEST_F(MessageListLanguageTest, NoButtonSoundWithSoundEffectsOff) {
  // Set after SetUp, whose LoadDataSave loads the settings, and before the close that would
  // otherwise play the sound.
  Modules::volumeAction = 0;
  Open();
  list->CloseListLanguage();
  EXPECT_FALSE(SoundPlayed());
}

}  // namespace
}  // namespace qm
