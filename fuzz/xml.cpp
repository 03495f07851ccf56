// XML replies, walked the way country detection reads a geocoding reply.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Xml.h"

namespace {

// Adds up the name and value sizes of a node's children, descending only into address_component,
// so the recursion goes as deep as the input nests those elements.
size_t Walk(qm::XmlNode node) {
  size_t bytes = 0;
  for (qm::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    bytes += child.Name().size() + child.Value().size();
    if (child.Name() == "address_component") bytes += Walk(child);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qm::XmlDocument document = qm::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!document.IsValid()) {
    if (document.Error().empty()) std::abort();
    return 0;
  }
  // The lookups are chained with no check in between, so a document without these elements tests
  // calls on whatever node a failed search returns. Volatile keeps the sums from being dropped as
  // unused.
  volatile size_t seen = document.FindElement("status").FirstChild().Value().size();
  seen = seen + Walk(document.FindElement("result"));
  for (const char* name : {"short_name", "type"}) seen = seen + document.FindElement(name).Name().size();
  return 0;
}
