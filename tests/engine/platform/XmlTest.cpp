/*
 * Checks the XML reader on geocoding-style replies: a walk through a good one, lookups in one that
 * lacks parts, malformed texts and a document with an external entity. CountryOf chains
 * FindElement, FirstChild and NextSibling without testing for missing nodes in between, so it
 * relies on absent nodes reading as empty, which the second test pins down.
 */
#include "engine/platform/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// The short name of the first address component typed "country", read the way country detection
// walks a geocoding reply.
std::string CountryOf(const XmlDocument& document) {
  // Element text is a child node, hence FirstChild before Value. A missing status reads as empty
  // and so also ends here.
  if (document.FindElement("status").FirstChild().Value() != "OK") return "not OK";
  for (XmlNode component = document.FindElement("result").FirstChild(); component;
       component = component.NextSibling()) {
    if (component.Name() != "address_component") continue;
    std::string shortName;
    bool isCountry = false;
    for (XmlNode part = component.FirstChild(); part; part = part.NextSibling()) {
      if (part.Name() == "short_name") shortName = std::string(part.FirstChild().Value());
      if (part.Name() == "type" && part.FirstChild().Value() == "country") isCountry = true;
    }
    // Decided only after all parts are read, since the type may come before or after the short
    // name and a component can carry several types.
    if (isCountry) return shortName;
  }
  return "none";
}

TEST(Xml, WalksAGeocodingReply) {
  const XmlDocument document = XmlDocument::Parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>street_address</type>
  <address_component><long_name>Athens</long_name><short_name>Athens</short_name><type>locality</type></address_component>
  <address_component><short_name>Attica</short_name><type>administrative_area_level_1</type></address_component>
  <address_component><long_name>Greece</long_name><short_name>GR</short_name><type>country</type><type>political</type></address_component>
 </result>
 <result><address_component><short_name>XX</short_name><type>country</type></address_component></result>
</GeocodeResponse>)");
  ASSERT_TRUE(document.IsValid()) << document.Error();
  EXPECT_EQ(CountryOf(document), "GR");
  // The search goes below the root's children and gives the first match in document order, so
  // Athens and not Greece.
  EXPECT_EQ(document.FindElement("long_name").FirstChild().Value(), "Athens");
}

TEST(Xml, MissingPartsReadAsEmpty) {
  const XmlDocument document = XmlDocument::Parse("<reply><status>ZERO_RESULTS</status></reply>");
  ASSERT_TRUE(document.IsValid());
  EXPECT_EQ(CountryOf(document), "not OK");
  const XmlNode absent = document.FindElement("result");
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.FirstChild().NextSibling().Value(), "");
  EXPECT_EQ(absent.FindElement("x").Name(), "");
}

TEST(Xml, MalformedOrEmptyRepliesAreInvalid) {
  for (const char* text : {"", "null", "<a><b></a>", "<status>OK"}) {
    const XmlDocument document = XmlDocument::Parse(text);
    EXPECT_FALSE(document.IsValid()) << text;
    EXPECT_FALSE(document.Error().empty()) << text;
    // The last text opens a status element before it breaks off; a failed parse must not expose
    // that partial tree.
    EXPECT_FALSE(document.FindElement("status")) << text;
  }
}

TEST(Xml, EntitiesAreNotExpanded) {
  const XmlDocument document =
      XmlDocument::Parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r><status>&x;</status></r>");
  // Either refused or left unexpanded, but never the file's contents.
  if (document.IsValid()) {
    EXPECT_EQ(std::string(document.FindElement("status").FirstChild().Value()).find("root:"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm
