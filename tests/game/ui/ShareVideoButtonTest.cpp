// The video button's look: ButtonStatus greys a button out and back, Modules::SetStatusButShareVideo
// puts a video button into its enabled look, and the main page offers it again at every reset.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/PageMainGame.h"

namespace qm {
namespace {

// The enabled and disabled values differ for the background and for the text, so a button left
// half in one look and half in the other fails on the part that was not repainted.
constexpr Color kEnabledBack{0.2f, 0.6f, 0.9f, 1}, kDisabledBack{0.3f, 0.3f, 0.3f, 1};
constexpr Color kEnabledText{1, 1, 1, 1}, kDisabledText{0.6f, 0.6f, 0.6f, 1};

// Builds one video button the way the helper expects it: Button, ButtonStatus and background image
// share an object, while the text and the icon are children handed to ButtonStatus by pointer. A
// test starts greyed out.
class ShareVideoButton : public ::testing::Test {
 protected:
  ShareVideoButton() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    GameObject& object = engine.CreateObject("ButShareVideo");
    button = &object.AddComponent<ui::Button>();
    status = &object.AddComponent<ButtonStatus>();
    status->myBackground = &object.AddComponent<ui::Image>();
    GameObject& label = engine.CreateObject("Text", &object);
    status->myText = &label.AddComponent<ui::Text>();
    GameObject& icon = engine.CreateObject("Icon", &object);
    status->myIcon = &icon.AddComponent<ui::Image>();
    status->enableColorBackground = kEnabledBack;
    status->disableColorBackground = kDisabledBack;
    status->enableColorText = kEnabledText;
    status->disableColorText = kDisabledText;
    // Comes last because it paints the targets and uses the colours assigned above.
    status->Disable();
  }
  // Modules holds static state that outlives the fixture. This body runs before the engine member
  // is destroyed.
  ~ShareVideoButton() override { Modules::ResetToDefaults(); }

  void ExpectEnabled(bool enabled) const {
    EXPECT_EQ(button->IsInteractable(), enabled);
    EXPECT_EQ(status->myBackground->color, enabled ? kEnabledBack : kDisabledBack);
    EXPECT_EQ(status->myText->color, enabled ? kEnabledText : kDisabledText);
    // The icon has no colours of its own; it takes the text's pair.
    EXPECT_EQ(status->myIcon->color, enabled ? kEnabledText : kDisabledText);
  }

  Engine engine;
  ui::Button* button = nullptr;
  ButtonStatus* status = nullptr;
};

TEST_F(ShareVideoButton, GreyedOutUntilTheHelperPutsItIntoItsEnabledLook) {
  ExpectEnabled(false);
  EXPECT_FALSE(button->Click()) << "a greyed-out button does not fire";
  Modules::SetStatusButShareVideo(&button->gameObject());
  ExpectEnabled(true);
  Modules::SetStatusButShareVideo(&button->gameObject());  // enabling twice changes nothing
  ExpectEnabled(true);
}

TEST_F(ShareVideoButton, NoButtonOrAButtonWithoutItsStatusIsLeftAsItIs) {
  Modules::SetStatusButShareVideo(nullptr);
  GameObject& bare = engine.CreateObject("Bare");
  auto& plain = bare.AddComponent<ui::Button>();
  // Switched off first, so a helper that enabled a bare Button would be noticed.
  plain.SetInteractable(false);
  Modules::SetStatusButShareVideo(&bare);
  EXPECT_FALSE(plain.IsInteractable()) << "only ButtonStatus decides the look";
  ExpectEnabled(false);
}

TEST_F(ShareVideoButton, TheMainPageOffersTheVideoAgainAtEveryReset) {
  GameObject& camContent = engine.CreateObject("CamContent");
  auto& page = camContent.AddComponent<PageMainGame>();
  page.butShareVideo = &button->gameObject();
  engine.Frame(0.02);  // the page's first frame resets it
  ExpectEnabled(true);
  // Without this the button would still be enabled from the first frame, and the last check would
  // pass even if ResetGame did nothing.
  status->Disable();  // as a dialog that used it would leave it
  page.ResetGame();
  ExpectEnabled(true);
}

}  // namespace
}  // namespace qm
