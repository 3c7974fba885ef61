#pragma once
// The XML document interface that contracts hold by counted reference: the document lives while
// any holder keeps a reference, and a contract that drops its reference frees nothing else.

#include <string>
#include <string_view>

namespace zv {

class IXMLDocument {
  public:
    IXMLDocument() = default;
    explicit IXMLDocument(std::string xml) : xml_(std::move(xml)) {}
    virtual ~IXMLDocument();
    IXMLDocument(const IXMLDocument&) = delete;
    IXMLDocument& operator=(const IXMLDocument&) = delete;

    const std::string& XML() const { return xml_; }
    void setXML(std::string xml) { xml_ = std::move(xml); }

  private:
    std::string xml_;
};

}  // namespace zv
