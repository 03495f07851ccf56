/*
 * Holds the shop, board and prize tables as compile-time constants and hands them out as read-only
 * spans. The spans point at static data, so callers may keep them for the whole run.
 */
#include "content/pages/ShopCatalog.h"

#include <array>

#include "content/pages/ShopIcons.h"

namespace qm::content {
namespace {

constexpr std::array<SingleUseEntry, 4> kSingleUse{{
    {2, 2000, icon::kHoverboard},
    {3, 10000, icon::kMysteryBox},
    {4, 2000, icon::kHeadStart},
    {5, 3000, icon::kScoreBooster},
}};

constexpr std::array<UpgradeEntry, 6> kUpgrades{{
    {0, icon::kJetpack},
    {1, icon::kSneaker},
    {2, icon::kMagnet},
    {3, icon::kMultiplier},
    {4, icon::kHoverbike},
    {5, icon::kHoverboard},
}};

// PriceBoards matches rows by code, not by position, so a new board needs a row with exactly its
// idSkis.
constexpr std::array<BoardPriceEntry, 8> kBoardPrices{{
    {"001", 0},
    {"002", 3000},
    {"003", 6000},
    {"004", 9000},
    {"005", 14000},
    {"006", 20000},
    {"007", 28000},
    {"008", 40000},
}};

// Row order matters here: the mystery box page numbers its prizes by position, not by the first
// column.
constexpr std::array<BoxPrizeEntry, 5> kBoxPrizes{{
    {0, {200.0f, 2500.0f}, icon::kCoin},
    {1, {1.0f, 3.0f}, icon::kKey},
    {2, {1.0f, 3.0f}, icon::kHoverboard},
    {3, {1.0f, 2.0f}, icon::kHeadStart},
    {4, {1.0f, 2.0f}, icon::kScoreBooster},
}};

}  // namespace

std::span<const SingleUseEntry> SingleUseCatalog() { return kSingleUse; }
std::span<const UpgradeEntry> UpgradeCatalog() { return kUpgrades; }
std::span<const BoardPriceEntry> BoardPriceCatalog() { return kBoardPrices; }
std::span<const BoxPrizeEntry> BoxPrizeCatalog() { return kBoxPrizes; }

}  // namespace qm::content
