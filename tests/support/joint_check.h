#pragma once
// The joints a running program leaves at their defaults, less those whose default is intended
// (joint-allow.txt beside this file: "JOINT reason", or "program:JOINT reason" for one program;
// "Class::*" stands for every joint of the class, "folder/" for every joint defined under it).
#include "afxjoints.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct JointCheckResult {
    std::vector<std::string> open;      // at their defaults and not allowed
    std::vector<std::string> stale;     // allowed, yet filled in now
    std::vector<std::string> problems;  // allow lines without a reason, slots that cannot be judged
    // Allowed by name, yet no joint of the program has that name (a joint gone or renamed): the
    // program's own lines, and with every layer linked every line.
    std::vector<std::string> unknown;
};

inline std::map<std::string, std::string> ReadJointAllowList(const std::string& strProgram,
                                                             std::vector<std::string>& problems,
                                                             std::set<std::string>* pOwnLines = nullptr)
{
    std::map<std::string, std::string> allowed;
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/support/joint-allow.txt");
    if (!in)
        problems.push_back("joint-allow.txt cannot be read");
    std::string strLine;
    while (std::getline(in, strLine)) {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        const std::size_t nSpace = strLine.find(' ');
        std::string strJoint = strLine.substr(0, nSpace);
        const std::string strReason = nSpace == std::string::npos ? std::string() : strLine.substr(nSpace + 1);
        if (strReason.find_first_not_of(' ') == std::string::npos) {
            problems.push_back(strJoint + " has no reason");
            continue;
        }
        if (const std::size_t nColon = strJoint.find(':'); nColon != std::string::npos && strJoint[nColon + 1] != ':') {
            if (strJoint.substr(0, nColon) != strProgram)
                continue;
            strJoint = strJoint.substr(nColon + 1);
            if (pOwnLines)
                pOwnLines->insert(strJoint);
        }
        allowed[strJoint] = strReason;
    }
    return allowed;
}

inline JointCheckResult CheckJoints(const std::string& strProgram, bool bLinksEveryLayer = true)
{
    JointCheckResult result;
    std::set<std::string> ownLines;
    const std::map<std::string, std::string> allowed = ReadJointAllowList(strProgram, result.problems, &ownLines);
    // A joint is allowed by its name, by "Class::*" or by the folder of its source ("canvas/").
    auto isAllowed = [&](const AFX_JOINT_ENTRY& joint) {
        if (allowed.count(joint.strName))
            return true;
        const std::size_t nScope = joint.strName.rfind("::");
        if (nScope != std::string::npos && allowed.count(joint.strName.substr(0, nScope) + "::*"))
            return true;
        std::string strFile = joint.strFile;
        if (const std::string strRoot = std::string(QV_SOURCE_DIR) + "/"; strFile.rfind(strRoot, 0) == 0)
            strFile = strFile.substr(strRoot.size());
        for (const auto& [strKey, strReason] : allowed)
            if (!strKey.empty() && strKey.back() == '/' && strFile.rfind(strKey, 0) == 0)
                return true;
        return false;
    };
    std::set<std::string> registered, atDefault;
    for (const AFX_JOINT_ENTRY& joint : AfxGetJoints()) {
        registered.insert(joint.strName);
        if (!joint.strFault.empty()) {
            result.problems.push_back(joint.strName + ": " + joint.strFault);
            continue;
        }
        if (!joint.fnAtDefault())
            continue;
        atDefault.insert(joint.strName);
        if (!isAllowed(joint))
            result.open.push_back(joint.strName);
    }
    for (const auto& [strJoint, strReason] : allowed) {
        if (registered.count(strJoint) && !atDefault.count(strJoint))
            result.stale.push_back(strJoint);
        const bool bByName = strJoint.back() != '/' && !strJoint.ends_with("::*");
        if (bByName && !registered.count(strJoint) && (bLinksEveryLayer || ownLines.count(strJoint)))
            result.unknown.push_back(strJoint);
    }
    return result;
}

// The joint of the name; null when no slot registered it.
inline const AFX_JOINT_ENTRY* JointNamed(const std::string& strName)
{
    for (const AFX_JOINT_ENTRY& e : AfxGetJoints())
        if (e.strName == strName)
            return &e;
    return nullptr;
}

inline std::string JointList(const std::vector<std::string>& names)
{
    std::string strList;
    for (const std::string& s : names)
        strList += "\n  " + s;
    return strList;
}

// The check runs alone in its own process (ctest joint_check/<program>): other tests of the
// same program would leave their hooks behind.
inline bool JointCheckRunsInAShard() { return std::getenv("GTEST_TOTAL_SHARDS") != nullptr; }
