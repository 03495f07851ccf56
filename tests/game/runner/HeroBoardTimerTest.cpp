// The hoverboard's timer panel: the board lasts the panel's time and ends with it; a crash or a
// catch the board absorbs closes the panel.
#include <gtest/gtest.h>

#include "PowerUpFixture.h"
#include "game/world/BarrierInformation.h"

namespace qm::test {
namespace {

// Runs the board together with its timer panel and checks that neither outlives the other. UseSkis
// opens the panel; its time running out lowers Modules::useSkis, and a hit absorbed by the board
// closes the panel early. The flag falls at once in the hit cases, while the panel is given half a
// second to disappear.
class BoardTimer : public PowerUpWorld {
 public:
  using PowerUpWorld::hero;  // the case table's hits reach the runner through the fixture

  void SetUp() override {
    SetUpRun();
    Modules::totalSkis = 3;
  }
  GameObject& Obstacle() {
    GameObject& o = Box("Obstacle", {0, 1.5f, 2}, {3, 3, 2}, Layers::kBarrier);
    o.AddComponent<BarrierInformation>();
    return o;
  }
};

TEST_F(BoardTimer, TheBoardLastsItsPanelsTimeAndEndsWithIt) {
  hero->UseSkis();
  PanelShowUseItem* panel = Timer(TypeItems::hoverboard);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().FindChild("Number")->GetComponent<ui::Text>()->text(), "2") << "boards left";
  // The board may end at any moment between range.x and range.y. It must still be there 0.5 s
  // before range.x, and the wait below gives up 0.5 s after range.y.
  const Vec2 range = Modules::GetTimeItemUse(TypeItems::hoverboard);
  RunSeconds(range.x - 0.5);
  EXPECT_TRUE(Modules::useSkis);
  const double took = RunUntil([&] { return !Modules::useSkis; }, range.y - range.x + 1.0);
  ASSERT_GT(took, 0.0) << "the panel's time is up";
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  RunSeconds(0.5);
  EXPECT_EQ(Timer(TypeItems::hoverboard), nullptr);
}

TEST_F(BoardTimer, AnAbsorbedCrashOrCatchClosesThePanel) {
  struct Case {
    const char* name;
    void (*hit)(BoardTimer&);
  };
  const Case cases[] = {
      {"crash",
       [](BoardTimer& t) {
         t.hero->OnCollisionEnter(ContactWith(t.Obstacle(), {0, 1, 0.5f}));
       }},
      {"catch",
       [](BoardTimer& t) {
         // A stumble is a catch only with the chaser at 1, and the absorbed crash of the row
         // before left it at 2.
         Modules::distanceEnemy = 1;
         t.hero->ColliderObjectSlowSpeed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero->UseSkis();
    ASSERT_NE(Timer(TypeItems::hoverboard), nullptr);
    c.hit(*this);
    EXPECT_FALSE(Modules::useSkis) << "at once";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    RunSeconds(0.5);
    EXPECT_EQ(Timer(TypeItems::hoverboard), nullptr);
    // Checked again after the wait, so that the closing panel is seen not to bring the board back.
    EXPECT_FALSE(Modules::useSkis);
  }
}

}  // namespace
}  // namespace qm::test
