/*
 * Wraps pugixml so that callers see only string views and light node handles. XmlDocument owns the
 * tree and an XmlNode is a bare pointer into it, so nodes and the views they return must not
 * outlive the document. A null pointer becomes pugixml's empty node, which yields empty names,
 * values and neighbours.
 */
#include "engine/platform/Xml.h"

#include <pugixml.hpp>

namespace qm {

std::string_view XmlNode::Name() const {
  const pugi::xml_node node(node_);
  return node.type() == pugi::node_element ? std::string_view(node.name()) : std::string_view();
}

std::string_view XmlNode::Value() const { return pugi::xml_node(node_).value(); }

XmlNode XmlNode::FirstChild() const { return XmlNode(pugi::xml_node(node_).first_child().internal_object()); }

XmlNode XmlNode::NextSibling() const { return XmlNode(pugi::xml_node(node_).next_sibling().internal_object()); }

XmlNode XmlNode::FindElement(std::string_view name) const {
  if (node_ == nullptr) return {};
  const pugi::xml_node found = pugi::xml_node(node_).find_node(
      [name](const pugi::xml_node& n) { return n.type() == pugi::node_element && name == n.name(); });
  return XmlNode(found.internal_object());
}

// The special members are defined here because pugi::xml_document is incomplete in the header and
// unique_ptr needs the full type to delete it.
XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::Parse(std::string_view text) {
  XmlDocument document;
  // Plain parsing: no DOCTYPE processing, so no external entities are ever fetched or expanded.
  const pugi::xml_parse_result result =
      document.document_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    document.error_ = "malformed XML at byte " + std::to_string(result.offset) + ": " + result.description();
    // Drops whatever was parsed before the error, so lookups find nothing. Root() still gives a
    // true node, so IsValid() is the test for failure.
    document.document_->reset();
  } else if (!document.document_->document_element()) {
    document.error_ = "the XML document has no element";
    document.document_->reset();
  }
  return document;
}

// document_ is null once the document has been moved from.
XmlNode XmlDocument::Root() const { return XmlNode(document_ ? document_->internal_object() : nullptr); }

}  // namespace qm
