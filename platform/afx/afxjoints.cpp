/*
 * Collects every registered joint in one process-wide list and reports on request which of them
 * still sit at their defaults, running each test at that moment.
 */
#include "afxjoints.h"

namespace {

std::vector<AFX_JOINT_ENTRY>& Joints()
{
    // Built on first use, so static initialisers in other source files can register before this
    // file's own statics exist.
    static std::vector<AFX_JOINT_ENTRY> joints;
    return joints;
}

}  // namespace

const std::vector<AFX_JOINT_ENTRY>& AfxGetJoints() { return Joints(); }

void AfxRegisterJoint(std::string strName, std::function<bool()> fnAtDefault, const char* pszFile, std::string strFault)
{
    Joints().push_back({std::move(strName), std::move(fnAtDefault), std::move(strFault), pszFile ? pszFile : ""});
}

std::vector<std::string> AfxJointsAtDefault()
{
    std::vector<std::string> names;
    for (const AFX_JOINT_ENTRY& joint : Joints()) {
        // A faulty joint is listed with its fault and its test is not called.
        if (!joint.strFault.empty())
            names.push_back(joint.strName + " (" + joint.strFault + ")");
        else if (joint.fnAtDefault())
            names.push_back(joint.strName);
    }
    return names;
}

std::vector<std::string> afxjoint::SplitNames(const char* pszList)
{
    std::vector<std::string> names;
    std::string strItem;
    auto flush = [&] {
        // "&T::A" gives "A": the scope is cut at the last "::", then blanks and a leading & go.
        // "A,,B" keeps an empty middle name, so positions still match the arguments.
        const std::size_t nScope = strItem.rfind("::");
        std::string strName = nScope == std::string::npos ? strItem : strItem.substr(nScope + 2);
        const std::size_t nFirst = strName.find_first_not_of(" \t\n&");
        const std::size_t nLast = strName.find_last_not_of(" \t\n");
        names.push_back(nFirst == std::string::npos ? std::string() : strName.substr(nFirst, nLast - nFirst + 1));
        strItem.clear();
    };
    for (const char* p = pszList; *p; ++p) {
        if (*p == ',')
            flush();
        else
            strItem += *p;
    }
    if (!strItem.empty())
        flush();
    return names;
}
