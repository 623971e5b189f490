#pragma once
// The joints between the layers: every hook slot, runner slot and function slot names itself
// once where it is defined, with a test whether the running program left it at its default.
//
//   AFX_JOINT("FOMainFrameStatus", g_pMainFrame == nullptr);
//       a slot whose default the expression tells;
//   AFX_JOINT_HOOKS(CMainFrameHooks, TheMainFrameHooks, CreatePaneContent, ShowDataPreview);
//       the virtual methods of a hook class, one joint each ("CMainFrameHooks::ShowDataPreview"):
//       at its default when the installed object does not override it;
//   AFX_JOINT_LAYERED_HOOKS(CDocHooks, TheDocHooks, CDocHookLayer, PrintPreview, ...);
//       the same where hook sets are stacked: a layer's forwarding method asks the set below;
//   AFX_JOINT_MEMBERS(FOShapeUIHooks, FOGetShapeUIHooks, pfnEditText, ...);
//       the function members of a hook struct: at their default while they hold what a
//       default-made struct holds;
//   AFX_JOINT_KEYS("FOSetPropDialogRunner", [](long long n) { return !Has(n); }, KIND_A, KIND_B);
//       the entries of a table of slots, one joint each ("FOSetPropDialogRunner(KIND_A)").
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <typeinfo>
#include <vector>

struct AFX_JOINT_ENTRY {
    std::string strName;
    std::function<bool()> fnAtDefault;
    // Empty, else why the joint cannot be judged (a method that is not virtual).
    std::string strFault;
    // The source file that defines the slot.
    std::string strFile;
};

// Every joint the program holds, in the order they were registered.
const std::vector<AFX_JOINT_ENTRY>& AfxGetJoints();
// The names of the joints still at their defaults (and of faulty registrations, with the fault).
std::vector<std::string> AfxJointsAtDefault();
void AfxRegisterJoint(std::string strName, std::function<bool()> fnAtDefault, const char* pszFile,
                      std::string strFault = {});

namespace afxjoint {

// Itanium C++ ABI: a pointer to a virtual member function holds its vtable offset.
struct RawMemberFunction {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
};

// The function a virtual method resolves to for obj; null when pmf is not virtual.
template <class T, class P>
const void* VirtualTarget(const T& obj, P pmf)
{
    static_assert(std::is_member_function_pointer_v<P> && sizeof(P) == sizeof(RawMemberFunction));
    RawMemberFunction raw;
    std::memcpy(&raw, &pmf, sizeof raw);
#if defined(__arm__) || defined(__aarch64__)
    if (!(raw.adj & 1))
        return nullptr;
    const std::ptrdiff_t nAdjust = raw.adj >> 1;
    const std::uintptr_t nOffset = raw.ptr;
#else
    if (!(raw.ptr & 1))
        return nullptr;
    const std::ptrdiff_t nAdjust = raw.adj;
    const std::uintptr_t nOffset = raw.ptr - 1;
#endif
    const char* pThis = reinterpret_cast<const char*>(&obj) + nAdjust;
    const char* pTable;
    std::memcpy(&pTable, pThis, sizeof pTable);
    const void* pTarget;
    std::memcpy(&pTarget, pTable + nOffset, sizeof pTarget);
    return pTarget;
}

// The names of a stringified argument list, "&T::A, &T::B" or "A, B", one each.
std::vector<std::string> SplitNames(const char* pszList);

struct NoLayer {
    NoLayer* GetNext() const { return nullptr; }
};

template <class T, class Layer, class P>
bool MethodAtDefault(T& (*pfnCurrent)(), P pmf)
{
    static T defaults;
    const T* pHooks = &pfnCurrent();
    if constexpr (!std::is_same_v<Layer, NoLayer>) {
        static Layer forwarding;
        // Down the stack while each layer forwards the call.
        for (int nDepth = 0; nDepth < 64; ++nDepth) {
            auto* pLayer = dynamic_cast<const Layer*>(pHooks);
            if (!pLayer || VirtualTarget(*pHooks, pmf) != VirtualTarget(static_cast<const T&>(forwarding), pmf))
                break;
            pHooks = pLayer->GetNext();
            if (!pHooks)
                return true;
        }
    }
    return VirtualTarget(*pHooks, pmf) == VirtualTarget(defaults, pmf);
}

template <class T, class Layer, class... P>
bool RegisterMethods(const char* pszFile, const char* pszClass, const char* pszMethods, T& (*pfnCurrent)(), P... pmf)
{
    const std::vector<std::string> names = SplitNames(pszMethods);
    std::size_t i = 0;
    auto add = [&](auto m) {
        std::string strName = std::string(pszClass) + "::" + (i < names.size() ? names[i] : "?");
        ++i;
        static T probe;
        if (!VirtualTarget(probe, m))
            AfxRegisterJoint(strName, [] { return true; }, pszFile, "not a virtual method");
        else
            AfxRegisterJoint(strName, [pfnCurrent, m] { return MethodAtDefault<T, Layer>(pfnCurrent, m); }, pszFile);
    };
    (add(pmf), ...);
    return true;
}

template <class T, class... M>
bool RegisterMembers(const char* pszFile, const char* pszClass, const char* pszMembers, T& (*pfnCurrent)(), M... pm)
{
    const std::vector<std::string> names = SplitNames(pszMembers);
    std::size_t i = 0;
    auto add = [&](auto m) {
        std::string strName = std::string(pszClass) + "::" + (i < names.size() ? names[i] : "?");
        ++i;
        AfxRegisterJoint(strName, [pfnCurrent, m] {
            static const T defaults{};
            return pfnCurrent().*m == defaults.*m;
        }, pszFile);
    };
    (add(pm), ...);
    return true;
}

template <std::size_t N>
bool RegisterKeys(const char* pszFile, const char* pszName, bool (*pfnAtDefault)(long long),
                  const std::pair<const char*, long long> (&keys)[N])
{
    for (const auto& [pszKey, nKey] : keys) {
        const long long n = nKey;
        AfxRegisterJoint(std::string(pszName) + "(" + pszKey + ")", [pfnAtDefault, n] { return pfnAtDefault(n); }, pszFile);
    }
    return true;
}

}  // namespace afxjoint

#define AFX_JOINT_CAT2(a, b) a##b
#define AFX_JOINT_CAT(a, b) AFX_JOINT_CAT2(a, b)
#define AFX_JOINT_ID AFX_JOINT_CAT(afxJoint_, __COUNTER__)

#define AFX_JOINT_PARENS ()
#define AFX_JOINT_EXPAND(...) AFX_JOINT_EXPAND3(AFX_JOINT_EXPAND3(AFX_JOINT_EXPAND3(AFX_JOINT_EXPAND3(__VA_ARGS__))))
#define AFX_JOINT_EXPAND3(...) AFX_JOINT_EXPAND2(AFX_JOINT_EXPAND2(AFX_JOINT_EXPAND2(AFX_JOINT_EXPAND2(__VA_ARGS__))))
#define AFX_JOINT_EXPAND2(...) AFX_JOINT_EXPAND1(AFX_JOINT_EXPAND1(AFX_JOINT_EXPAND1(AFX_JOINT_EXPAND1(__VA_ARGS__))))
#define AFX_JOINT_EXPAND1(...) __VA_ARGS__
#define AFX_JOINT_MEMBER_PTRS(T, ...) __VA_OPT__(AFX_JOINT_EXPAND(AFX_JOINT_MEMBER_PTRS_(T, __VA_ARGS__)))
#define AFX_JOINT_MEMBER_PTRS_(T, m, ...) , &T::m __VA_OPT__(AFX_JOINT_MEMBER_PTRS_AGAIN AFX_JOINT_PARENS(T, __VA_ARGS__))
#define AFX_JOINT_MEMBER_PTRS_AGAIN() AFX_JOINT_MEMBER_PTRS_
#define AFX_JOINT_KEY_PAIRS(...) __VA_OPT__(AFX_JOINT_EXPAND(AFX_JOINT_KEY_PAIRS_(__VA_ARGS__)))
#define AFX_JOINT_KEY_PAIRS_(k, ...) \
    std::pair<const char*, long long>{#k, static_cast<long long>(k)} __VA_OPT__(, AFX_JOINT_KEY_PAIRS_AGAIN AFX_JOINT_PARENS(__VA_ARGS__))
#define AFX_JOINT_KEY_PAIRS_AGAIN() AFX_JOINT_KEY_PAIRS_

#define AFX_JOINT(name, ...) \
    static const bool AFX_JOINT_ID = (AfxRegisterJoint(name, []() -> bool { return (__VA_ARGS__); }, __FILE__), true)
#define AFX_JOINT_HOOKS(T, current, ...)                                                                   \
    static const bool AFX_JOINT_ID = ::afxjoint::RegisterMethods<T, ::afxjoint::NoLayer>(__FILE__, #T, #__VA_ARGS__, \
                                                                                         &current AFX_JOINT_MEMBER_PTRS(T, __VA_ARGS__))
#define AFX_JOINT_LAYERED_HOOKS(T, current, Layer, ...) \
    static const bool AFX_JOINT_ID =                    \
        ::afxjoint::RegisterMethods<T, Layer>(__FILE__, #T, #__VA_ARGS__, &current AFX_JOINT_MEMBER_PTRS(T, __VA_ARGS__))
#define AFX_JOINT_MEMBERS(T, current, ...) \
    static const bool AFX_JOINT_ID =       \
        ::afxjoint::RegisterMembers<T>(__FILE__, #T, #__VA_ARGS__, &current AFX_JOINT_MEMBER_PTRS(T, __VA_ARGS__))
#define AFX_JOINT_KEYS(name, atDefault, ...)                                                                       \
    static const std::pair<const char*, long long> AFX_JOINT_CAT(afxJointKeys_, __LINE__)[] = {AFX_JOINT_KEY_PAIRS(__VA_ARGS__)}; \
    static const bool AFX_JOINT_ID = ::afxjoint::RegisterKeys(__FILE__, name, atDefault, AFX_JOINT_CAT(afxJointKeys_, __LINE__))
