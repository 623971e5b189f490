#pragma once
// The XML document wrapper behind every XML file of the programs. CNQXml holds one document,
// builds it element by element, loads and saves it and finds nodes by XPath; CNQXmlNode is a
// cursor over one node or a list of nodes and reads values relative to it.
//
// Files are written as the XML declaration (version 1.0, UTF-8), then the root element with
// the "xmlns:xsi" declaration, then elements only: every value is the text of a child element
// named after the value.
#include "cstring.h"

#include <functional>
#include <memory>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

// Receives the diagnostic text of every failure; shows nothing. Empty by default.
using XmlTraceHook = std::function<void(const CString& strText)>;
void SetXmlTraceHook(XmlTraceHook hook);

// Any text as an element name and back: a character that cannot stand at its place in a name
// (and ":", and the "_" of a text that looks like an escape) is written as "_xHHHH_", its UTF-16
// unit in hexadecimal. A valid name is its own encoding.
CString NQEncodeElementName(const CString& strName);
CString NQDecodeElementName(const CString& strName);

struct CNQXmlNodeList;

class CNQXmlNode {
public:
    CNQXmlNode();
    CNQXmlNode(const CNQXmlNode&);
    CNQXmlNode& operator=(const CNQXmlNode&);
    ~CNQXmlNode();

    // 0 when empty, 1 for a single node, else the length of the list.
    int GetNodeCount() const;
    BOOL IsEmpty() const;
    // The list's next node becomes current; FALSE when there is no list or no next node.
    BOOL MoveNext();
    // The current node's name ("#text", "#comment", "#cdata-section" for those nodes).
    CString GetNodeName();
    // The text of the first node the XPath selects below the current node (the current node
    // itself for an empty path): its own and its descendants' text.
    BOOL GetNodeVal(LPCTSTR lpszPath, CString& strValue);
    CString GetNodeString(LPCTSTR lpszPath, LPCTSTR lpszDefault = nullptr);
    // The text read as a decimal integer (leading digits, 0 without); the default when missing.
    int GetNodeInt(LPCTSTR lpszPath, int nDefault);
    // A number (0 is FALSE) or the words true and false; the default when missing or neither.
    BOOL GetNodeBool(LPCTSTR lpszPath, BOOL bDefault);
    // The text of the current node ("" when there is none).
    CString GetNodeText();
    CNQXmlNode SelectChildNodes(LPCTSTR lpszPath);
    CNQXmlNode SelectSingleChildNode(LPCTSTR lpszPath);
    // The current node's child nodes: the first is current and the list holds them all.
    CNQXmlNode GetChildNodes();
    CNQXmlNode GetNextSibling();
    CNQXmlNode GetItemNode(int nIndex);

private:
    friend class CNQXml;
    // The current node; while there is none and a list is held, the list advances first.
    pugi::xml_node_struct* Current();

    std::shared_ptr<pugi::xml_document> m_doc;
    pugi::xml_node_struct* m_pNode = nullptr;
    std::shared_ptr<CNQXmlNodeList> m_list;
};

class CNQXml {
public:
    CNQXml();
    virtual ~CNQXml();
    CNQXml(const CNQXml&) = delete;
    CNQXml& operator=(const CNQXml&) = delete;

    BOOL CreateInstance();
    // Loads and parses the file completely; FALSE for a missing, unreadable or malformed file
    // (the document is then empty).
    BOOL Load(LPCTSTR lpszPath);
    // A new document: the declaration and the root element, which becomes current.
    BOOL CreateRoot(LPCTSTR lpszRootName);
    // A child element of the current element, which it then becomes.
    BOOL AddChildElement(LPCTSTR lpszName);
    // A child element of the current element holding the text; the current element stays.
    BOOL AddChildTextNode(LPCTSTR lpszName, LPCTSTR lpszText);
    BOOL ReturnToParent();
    // Writes the document through a new file that then replaces the target.
    BOOL SaveXml(LPCTSTR lpszPath);

    CNQXmlNode SelectNodes(LPCTSTR lpszPath);
    CNQXmlNode SelectSingleNode(LPCTSTR lpszPath);
    BOOL GetNodeVal(LPCTSTR lpszPath, CString& strValue);
    CString GetNodeString(LPCTSTR lpszPath, LPCTSTR lpszDefault = nullptr);
    CString GetPathText(LPCTSTR lpszPath, LPCTSTR lpszDefault = nullptr) { return GetNodeString(lpszPath, lpszDefault); }

    static constexpr int nStackSize = 10;

private:
    BOOL m_bReady = FALSE;
    pugi::xml_node_struct* m_pCurrent = nullptr;
    std::shared_ptr<pugi::xml_document> m_doc;
    int m_nDepth = 0;
    pugi::xml_node_struct* m_stack[nStackSize] = {};
};
