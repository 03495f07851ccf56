#pragma once
// A small read-only view of an XML document, enough to pick values out of a web reply.
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace qm {

// A node of an XmlDocument: an element, or the text inside one. An empty node (false) stands for
// "not there"; every accessor of an empty node gives an empty result, so lookups chain safely.
class XmlNode {
 public:
  XmlNode() = default;
  explicit operator bool() const { return node_ != nullptr; }

  // An element's name; empty for text nodes.
  std::string_view Name() const;
  // A text node's text; empty for elements (an element's text is its first child's value).
  std::string_view Value() const;
  XmlNode FirstChild() const;
  XmlNode NextSibling() const;
  // The first element with this name below this node, in document order.
  XmlNode FindElement(std::string_view name) const;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Parses `text`; on failure the document is empty and Error() says where and why.
  static XmlDocument Parse(std::string_view text);

  bool IsValid() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  XmlNode Root() const;
  // The first element with this name anywhere in the document.
  XmlNode FindElement(std::string_view name) const { return Root().FindElement(name); }

 private:
  std::unique_ptr<pugi::xml_document> document_;
  std::string error_;
};

}  // namespace qm
