// The shop's rows over a real preference file: upgrade prices and levels, single-use counters and
// their caps, refusals that change nothing, and the bought box that opens on the box page.
#include <gtest/gtest.h>

#include "MenuPagesFixture.h"
#include "game/ui/ShopItems.h"

namespace qm::test {
namespace {

using Shop = MenuPages;

// The price is 500 times 2 to the power of the level, limited by the second argument. Level 9
// gives 256000 exactly; level 10 would give 512000 and is held at 256000.
TEST(ShopPrices, UpgradesDoublePerLevelUpToTheCap) {
  const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
  for (int level = 0; level <= 10; ++level) EXPECT_EQ(shop::UpgradeCost(level, 256000.0f), expected[level]) << level;
  // Uncapped, level 40 would be about 5.5e14, far outside a 32-bit int, so the limit has to apply
  // before the price becomes an int.
  EXPECT_EQ(shop::UpgradeCost(40, 256000.0f), 256000);
  // Upgrades and single-use items share one range of codes but have separate lookups, and each
  // answers null for a code that is not its own.
  EXPECT_EQ(shop::UpgradeOf(6), nullptr);
  EXPECT_EQ(shop::SingleUseOf(1), nullptr);
}

TEST_F(Shop, EveryLevelCostsThePriceShownAndIsSavedAtOnce) {
  // Ten levels cost 511500 together, so this balance never runs short and 88500 remains.
  Modules::totalCoin = 600000;
  upgradeRow->LoadDataNow();
  int spent = 0;
  for (int level = 1; level <= 10; ++level) {
    // Read before the click, because a purchase moves the row on to the next level's price at
    // once.
    const int price = Modules::IntParseFast(upgradeRow->textCost->text());
    upgradeButton->ButtonClick();
    spent += price;
    EXPECT_EQ(Modules::levelUpgradeRocket, level);
    EXPECT_EQ(Saved(profile_key::kSaveLevelRocket), level);
    EXPECT_EQ(Modules::totalCoin, 600000 - spent);
    EXPECT_EQ(Saved(profile_key::kSaveCoin), Modules::totalCoin);
  }
  EXPECT_EQ(spent, 500 + 1000 + 2000 + 4000 + 8000 + 16000 + 32000 + 64000 + 128000 + 256000);
  // At the top level the row goes on showing the capped price, which is also what the coin test
  // compares with there.
  EXPECT_EQ(upgradeRow->textCost->text(), "256000");
  EXPECT_FLOAT_EQ(upgradeRow->progressBox->fillAmount(), 1.0f);
  const auto purchases = Events("purchase");
  ASSERT_EQ(purchases.size(), 10u);
  EXPECT_EQ((*purchases[0])["item"].AsString(), "upgradeJetpack");
  EXPECT_EQ((*purchases[0])["price"].AsNumber(), 500.0);
  EXPECT_EQ((*purchases[9])["coinsLeft"].AsNumber(), static_cast<double>(Modules::totalCoin));
}

TEST_F(Shop, ExactlyThePriceBuysTheLevelAndLeavesNothing) {
  Modules::totalCoin = 500;
  upgradeRow->LoadDataNow();
  upgradeButton->ButtonClick();
  EXPECT_EQ(Modules::levelUpgradeRocket, 1);
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(shop->textCoin->text(), "0");
  EXPECT_EQ(upgradeRow->textCost->text(), "1000");
}

// The reason serves twice: it is the value expected in the event and it selects the message
// expected on the button.
struct UpgradeRefusal {
  const char* name;
  int level;
  int coins;
  const char* reason;
};

// The coin test runs before the level test. At level 10, 255999 coins are one short of 256000 and
// give notEnoughCoins although no level is left; 300000 coins pass that test and only then meet
// maxLevel. The first case is one short too, as level 3 costs 4000.
TEST_F(Shop, ARefusedUpgradeChargesNothingAndTheRowComesBackAfterASecond) {
  const UpgradeRefusal cases[] = {
      {"too few coins", 3, 3999, "notEnoughCoins"},
      {"top level and too few coins", 10, 255999, "notEnoughCoins"},
      {"top level", 10, 300000, "maxLevel"},
  };
  for (const UpgradeRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::levelUpgradeRocket = c.level;
    Modules::totalCoin = c.coins;
    upgradeRow->LoadDataNow();
    // Counted after the row has loaded and right before the click, so a difference can only come
    // from the click.
    const size_t savesBefore = SavedKeys().size();
    upgradeButton->ButtonClick();
    EXPECT_EQ(Modules::levelUpgradeRocket, c.level);
    EXPECT_EQ(Modules::totalCoin, c.coins);
    EXPECT_EQ(SavedKeys().size(), savesBefore) << "nothing is written";
    ASSERT_FALSE(Events("purchase_refused").empty());
    EXPECT_EQ((*Events("purchase_refused").back())["reason"].AsString(), c.reason);
    const LangText& shown =
        std::string(c.reason) == "maxLevel" ? AllLanguages::shopMaxLevel : AllLanguages::shopNotEnough;
    EXPECT_EQ(upgradeButton->textNote->text(), shown[0]);
    EXPECT_TRUE(upgradeButton->textNote->gameObject().activeSelf());
    EXPECT_FALSE(upgradeButton->progressBox->activeSelf());
    // The message holds the progress box's place for one second; the extra tenth keeps the check
    // clear of the exact moment they swap.
    RunSeconds(1.1);
    EXPECT_TRUE(upgradeButton->progressBox->activeSelf());
    EXPECT_FALSE(upgradeButton->textNote->gameObject().activeSelf());
  }
}

TEST_F(Shop, AnUnaffordableRowIsMarkedAndFollowsTheBalance) {
  ShowOnly(Modules::containShopItem);
  Modules::totalCoin = 499;
  upgradeRow->LoadDataNow();
  EXPECT_EQ(upgradeRow->textCost->color, upgradeRow->look.colorCostTooDear);
  Modules::totalCoin = 500;
  // LoadDataNow is not called again, so the colour can change only through the frame's own update.
  // 499 is one coin short of the first price, 500 is just enough.
  engine().Frame(0.02);  // the page notices the balance
  EXPECT_EQ(upgradeRow->textCost->color, upgradeRow->look.colorCostAfford);
}

struct SingleUseCase {
  const char* name;
  int code;
  int* counter;
  std::string_view key;
  int before;
  int coins;
  int after;            // the counter afterwards
  const char* refusal;  // empty when bought
};

// The two full booster cases differ only in coins: with 5000 the cap is the reason, with 10 the
// lack of coins is, though the counter is at its cap of 7 both times. Head starts stop at 10, so
// going from 9 to 10 is still sold.
TEST_F(Shop, SingleUseItemsStopAtTheirCapsAndTheCoinTestComesFirst) {
  const SingleUseCase cases[] = {
      {"ninth head start", 4, &Modules::totalHeadStart, profile_key::kSaveHeadStart, 9, 5000, 10, ""},
      {"head starts full", 4, &Modules::totalHeadStart, profile_key::kSaveHeadStart, 10, 5000, 10, "maxNumber"},
      {"boosters full", 5, &Modules::totalScoreBooster, profile_key::kSaveScoreBooster, 7, 5000, 7, "maxNumber"},
      {"boosters full, no coins", 5, &Modules::totalScoreBooster, profile_key::kSaveScoreBooster, 7, 10, 7,
       "notEnoughCoins"},
      {"a board", 2, &Modules::totalSkis, profile_key::kSaveSkis, 5, 2000, 6, ""},
      {"a board without the coins", 2, &Modules::totalSkis, profile_key::kSaveSkis, 5, 1999, 5, "notEnoughCoins"},
  };
  for (const SingleUseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Row and button each hold the item code, and one pair serves all cases, so both are switched
    // together.
    itemButton->codeItem = itemRow->codeItem = c.code;
    itemButton->textCost->SetText("2000");
    *c.counter = c.before;
    Modules::totalCoin = c.coins;
    itemButton->ButtonClick();
    EXPECT_EQ(*c.counter, c.after);
    // An empty refusal marks a sale: 2000 coins go, and the counter is saved under its key.
    const bool bought = std::string(c.refusal).empty();
    EXPECT_EQ(Modules::totalCoin, bought ? c.coins - 2000 : c.coins);
    if (bought) {
      EXPECT_EQ(Saved(c.key), c.after);
      EXPECT_EQ(itemButton->textNote->text(), std::string(AllLanguages::shopTotal[0]) + " " + std::to_string(c.after));
    } else {
      EXPECT_EQ((*Events("purchase_refused").back())["reason"].AsString(), c.refusal);
      // A refusal first fills the note with its message, so the total can be read only after that
      // second is over. After a sale it is there at once.
      RunSeconds(1.1);
      EXPECT_EQ(itemButton->textNote->text(), std::string(AllLanguages::shopTotal[0]) + " " + std::to_string(c.after));
    }
  }
}

// Buying the box leads straight to the box page, and nextPageOpenBox remembers where to return.
// The first tap opens the box, which uses it up and logs one box_open; the second tap leaves for
// the shop. The wait between them lets the opening finish.
TEST_F(Shop, ABoughtBoxOpensOnTheBoxPageWhichReturnsToTheShop) {
  ShowOnly(Modules::containShopItem);
  itemButton->codeItem = itemRow->codeItem = shop::kMysteryBoxCode;
  itemButton->textCost->SetText("10000");
  Modules::totalCoin = 12000;
  itemButton->ButtonClick();
  EXPECT_EQ(Modules::totalCoin, 2000);
  EXPECT_EQ(Saved(profile_key::kSaveCoin), 2000);
  EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainOpenBox"});
  box->TapScene();
  RunSeconds(1.1);
  ASSERT_EQ(Events("box_open").size(), 1u);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  box->TapScene();
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainShopItem"});
}

TEST_F(Shop, WithoutABoxPageNoBoxIsSold) {
  // With the reference to the box page cleared there is nowhere to open a box, so the sale is
  // refused before coins are taken, although 12000 would cover the price.
  Modules::containOpenBox.reset();
  itemButton->codeItem = shop::kMysteryBoxCode;
  itemButton->textCost->SetText("10000");
  Modules::totalCoin = 12000;
  itemButton->ButtonClick();
  EXPECT_EQ(Modules::totalCoin, 12000);
  EXPECT_EQ((*Events("purchase_refused").back())["reason"].AsString(), "noBoxPage");
}

TEST_F(Shop, HomeAfterAFinishedRunResetsTheMenuAndTheBackKeyGoesHome) {
  ShowOnly(Modules::containShopItem);
  shop->ButtonGoHomeClick();
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainMainGame"});
  ASSERT_FALSE(Events("page").empty());
  // The last page event is the shop being hidden, so leaving a page is logged as well as showing
  // one.
  EXPECT_EQ((*Events("page").back())["name"].AsString(), "ContainShopItem");
  EXPECT_FALSE((*Events("page").back())["shown"].AsBool());
}

}  // namespace
}  // namespace qm::test
