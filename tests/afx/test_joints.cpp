// The joint registry: a hook method counts as filled when the installed object overrides it,
// also through stacked layers; a function member when it holds something else than a fresh
// struct's; a registration that names no virtual method is reported.
#include "afxjoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Offers one method for each shape the registry must handle: with an argument and result, without
// either, and const.
class JtHooks {
public:
    virtual ~JtHooks() = default;
    virtual int Ask(int n) { return n; }
    virtual void Tell() {}
    virtual bool Check() const { return false; }
    // Not virtual, so no object can override it. It serves the test of a faulty registration.
    int Plain() { return 0; }
};

// Overrides every hook only to pass the call on, so its own overrides must not count as filling
// one. GetNext lets the registry look past it to the object below. With nothing below, it answers
// as the plain hooks do.
class JtLayer : public JtHooks {
public:
    JtHooks* GetNext() const { return m_pNext; }
    JtHooks* m_pNext = nullptr;
    int Ask(int n) override { return m_pNext ? m_pNext->Ask(n) : n; }
    void Tell() override
    {
        if (m_pNext)
            m_pNext->Tell();
    }
    bool Check() const override { return m_pNext && m_pNext->Check(); }
};

struct JtAsker : JtHooks {
    int Ask(int n) override { return n + 1; }
};
struct JtChecker : JtHooks {
    bool Check() const override { return true; }
};
// A layer that handles Tell itself and forwards the rest.
struct JtTellingLayer : JtLayer {
    // Unlike the forwarding version in its base, this override does count as filled, whatever lies
    // below.
    void Tell() override {}
};
// The hooks as the second base of an object.
struct JtOther {
    virtual ~JtOther() = default;
    virtual void Other() {}
};
// JtHooks comes second, so on common layouts a JtHooks pointer does not point to the start of the
// object, and the override must still be found.
struct JtMixed : JtOther, JtHooks {
    void Tell() override {}
};

// Null means nothing is installed. The pointer does not own its object.
JtHooks* g_pJtHooks = nullptr;
// Never returns null: without an installed object the registry looks at a plain JtHooks, whose
// methods are the defaults by definition.
JtHooks& TheJtHooks()
{
    static JtHooks defaults;
    return g_pJtHooks ? *g_pJtHooks : defaults;
}

struct JtFunctions {
    int (*pfnFirst)() = nullptr;
    int (*pfnSecond)() = nullptr;
};
JtFunctions& TheJtFunctions()
{
    static JtFunctions fns;
    return fns;
}
int JtOne() { return 1; }

// A missing name fails the test and returns a static empty entry, so the reference stays usable
// after the failure.
const AFX_JOINT_ENTRY& Joint(const std::string& strName)
{
    const auto& joints = AfxGetJoints();
    auto it = std::find_if(joints.begin(), joints.end(), [&](const AFX_JOINT_ENTRY& j) { return j.strName == strName; });
    EXPECT_NE(it, joints.end()) << strName;
    static const AFX_JOINT_ENTRY none{};
    return it == joints.end() ? none : *it;
}

// Registers one joint per listed method under names such as JtHooks::Ask. Naming the layer type
// tells the registry which objects to look through.
AFX_JOINT_LAYERED_HOOKS(JtHooks, TheJtHooks, JtLayer, Ask, Tell, Check);
AFX_JOINT_MEMBERS(JtFunctions, TheJtFunctions, pfnFirst, pfnSecond);
AFX_JOINT("JtSlot", g_pJtHooks == nullptr);

// Slots kept by key, as a table of runners is: one joint for each key.
enum { kJtKeyA = 3, kJtKeyB = 7 };
// A static inside the function exists from the first call, so it does not depend on the order in
// which namespace-scope objects are initialised.
std::set<long long>& JtFilledKeys()
{
    static std::set<long long> keys;
    return keys;
}
// The joint's name uses the key as it is spelled, JtTable(kJtKeyA), not its number.
AFX_JOINT_KEYS("JtTable", [](long long n) { return !JtFilledKeys().count(n); }, kJtKeyA, kJtKeyB);

TEST(Joints, AHookMethodIsFilledOnlyWhenTheObjectReachedOverridesIt)
{
    JtAsker asker;
    JtChecker checker;
    JtMixed mixed;
    // The pointers set below chain the layers: overLayer leads to overAsker, which leads to asker,
    // so Ask must be found two steps down.
    JtLayer overAsker, overNothing, overLayer;
    JtTellingLayer telling;
    overAsker.m_pNext = &asker;
    overLayer.m_pNext = &overAsker;
    telling.m_pNext = &checker;
    struct Case {
        const char* pszWhat;
        JtHooks* pInstalled;
        bool bAsk, bTell, bCheck;  // at the default
    } cases[] = {
        {"nothing installed", nullptr, true, true, true},
        {"an override of Ask", &asker, false, true, true},
        {"an override of a const method", &checker, true, true, false},
        {"hooks as a second base", &mixed, true, false, true},
        {"a layer over Ask", &overAsker, false, true, true},
        {"a layer over nothing", &overNothing, true, true, true},
        {"two layers over Ask", &overLayer, false, true, true},
        {"a layer of its own Tell over Check", &telling, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The joints were registered earlier, so these results show that fnAtDefault looks at the
        // current object on each call and keeps no old answer.
        g_pJtHooks = c.pInstalled;
        EXPECT_EQ(Joint("JtHooks::Ask").fnAtDefault(), c.bAsk);
        EXPECT_EQ(Joint("JtHooks::Tell").fnAtDefault(), c.bTell);
        EXPECT_EQ(Joint("JtHooks::Check").fnAtDefault(), c.bCheck);
        EXPECT_EQ(Joint("JtSlot").fnAtDefault(), c.pInstalled == nullptr);
    }
    // The installed objects are locals of this test, so the global must be cleared before they go
    // away.
    g_pJtHooks = nullptr;
}

TEST(Joints, AFunctionMemberIsFilledWhileItHoldsAFunction)
{
    JtFunctions& fns = TheJtFunctions();
    EXPECT_TRUE(Joint("JtFunctions::pfnFirst").fnAtDefault());
    fns.pfnFirst = &JtOne;
    EXPECT_FALSE(Joint("JtFunctions::pfnFirst").fnAtDefault());
    EXPECT_TRUE(Joint("JtFunctions::pfnSecond").fnAtDefault());
    // Besides testing the way back to the default, this leaves the shared struct unfilled for
    // other tests.
    fns.pfnFirst = nullptr;
    EXPECT_TRUE(Joint("JtFunctions::pfnFirst").fnAtDefault());
}

TEST(Joints, EachKeyOfAKeyedTableIsAJointOfItsOwn)
{
    EXPECT_TRUE(Joint("JtTable(kJtKeyA)").fnAtDefault());
    JtFilledKeys().insert(kJtKeyB);
    EXPECT_TRUE(Joint("JtTable(kJtKeyA)").fnAtDefault());
    EXPECT_FALSE(Joint("JtTable(kJtKeyB)").fnAtDefault());
    EXPECT_NE(Joint("JtTable(kJtKeyB)").strFile.find("test_joints.cpp"), std::string::npos);
    // The key set is shared by the whole program, so the key added here is removed again.
    JtFilledKeys().clear();
    EXPECT_TRUE(Joint("JtTable(kJtKeyB)").fnAtDefault());
}

TEST(Joints, ARegistrationOfAPlainMethodIsReportedAsFaulty)
{
    ::afxjoint::RegisterMethods<JtHooks, ::afxjoint::NoLayer>("here.cpp", "JtHooks", "Plain", &TheJtHooks, &JtHooks::Plain);
    const AFX_JOINT_ENTRY& joint = Joint("JtHooks::Plain");
    // The fault is stored in the entry instead of stopping the registration, and
    // AfxJointsAtDefault lists the joint with the reason in brackets.
    EXPECT_EQ(joint.strFault, "not a virtual method");
    EXPECT_EQ(joint.strFile, "here.cpp");
    const std::vector<std::string> open = AfxJointsAtDefault();
    EXPECT_NE(std::find(open.begin(), open.end(), "JtHooks::Plain (not a virtual method)"), open.end());
}

TEST(Joints, NamesComeFromTheStringifiedList)
{
    // The macros pass their argument list as one text. Splitting it must drop blanks and any
    // "&T::" prefix, so "&T::Ask" and "Check" both end up as bare method names.
    EXPECT_EQ(::afxjoint::SplitNames("&T::Ask, &T::Tell,Check"), (std::vector<std::string>{"Ask", "Tell", "Check"}));
    EXPECT_NE(Joint("JtSlot").strFile.find("test_joints.cpp"), std::string::npos);
}

}  // namespace
