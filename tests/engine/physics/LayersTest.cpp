/*
 * Checks the table that links layer numbers and names, and the masks built from it. Lookup by
 * exact name gives -1 for an unknown one, while Require, Mask, Bit and SetName throw
 * std::invalid_argument on bad input. The last test alone adds an entry, taking layer 29.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"

namespace qm {
namespace {

TEST(Layers, TheNamedLayersAndTheirMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  for (const char* name : {"ZEP-Hero", "ZEP-Barrier", "ZEP-Terrain", "ZEP-Night"}) {
    const int layer = Layers::NameToLayer(name);
    // The assert ends the test on -1, which LayerToName would answer with an exception.
    ASSERT_GE(layer, 1) << name;
    EXPECT_EQ(Layers::LayerToName(layer), name);
  }
  EXPECT_EQ(Layers::NameToLayer("ZEP-Terrain"), Layers::kTerrain);
  EXPECT_EQ(Layers::NameToLayer("zep-terrain"), -1) << "names are exact";
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::Mask({"Default", "ZEP-Barrier"}), (1u << 0) | (1u << Layers::kBarrier));
  EXPECT_TRUE(Layers::Contains(Layers::Bit(31), 31));
  // 32 is one past the last layer: Contains answers false where Bit throws.
  EXPECT_FALSE(Layers::Contains(kAllLayers, 32));
  EXPECT_FALSE(Layers::Contains(Layers::Bit(3), 4));
}

TEST(Layers, UnknownNamesAndBadLayersAreClearErrors) {
  // Written out because EXPECT_THROW can't check that the message names the unknown layer.
  try {
    Layers::Mask({"Default", "ZEP-Nothing"});
    FAIL() << "an unknown layer name";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("ZEP-Nothing"), std::string::npos);
  }
  EXPECT_THROW(Layers::Require("Nope"), std::invalid_argument);
  EXPECT_THROW(Layers::Bit(32), std::invalid_argument);
  EXPECT_THROW(Layers::LayerToName(-1), std::invalid_argument);
  EXPECT_THROW(Layers::SetName(Layers::kHero, "Other"), std::invalid_argument) << "already named";
  EXPECT_THROW(Layers::SetName(30, "ZEP-Hero"), std::invalid_argument) << "a second layer of that name";
  EXPECT_THROW(Layers::SetName(30, ""), std::invalid_argument);
}

TEST(Layers, ContentMayNameAFreeLayer) {
  // The table lives for the process; a repeated run finds the name already given.
  if (Layers::NameToLayer("TestOnly-Water") < 0) {
    EXPECT_TRUE(Layers::LayerToName(29).empty());
    Layers::SetName(29, "TestOnly-Water");
  }
  EXPECT_EQ(Layers::NameToLayer("TestOnly-Water"), 29);
  EXPECT_NO_THROW(Layers::SetName(29, "TestOnly-Water")) << "the same name again changes nothing";
}

}  // namespace
}  // namespace qm
