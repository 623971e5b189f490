// The slots the model keeps for the layers above and the programs: each names itself as a
// joint, so that a program's composition check sees whether it was filled in.
#include "../support/joint_check.h"
#include "action/foactionhooks.h"
#include "action/foactionpageops.h"
#include "afxjoints.h"
#include "geometry/founits.h"
#include "page/fogridcreateops.h"
#include "page/foprintsetup.h"
#include "property/fostdprops.h"
#include "shape/foinplacebutton.h"
#include "shape/fopagehooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The test needs only an object whose address can fill the slot, so the overrides do nothing. They
// are needed all the same, since an abstract class could not be instantiated.
class NoGridCreate : public FOGridCreateOps {
public:
    void CreateGrid(CFODrawShape*, const CRect&, int, int, const CString&) override {}
    void SetGridHeaders(CFODrawShape*, int, BOOL, BOOL, COLORREF) override {}
    void CreateTable(CFODrawShape*, const CRect&, int, int, const CString&) override {}
    void CreateNewGrid(CFODrawShape*, const CRect&, int, int, const CString&) override {}
};
class NoCallout : public FOCalloutGeometry {
public:
    void GetCaptionLeader(const CPoint&, const CRect&, CPoint*) override {}
    // Returning 0 reports no outline points, which matches the untouched output array.
    int GetCalloutOutline(int, const CRect&, const CPoint&, CPoint*, int) override { return 0; }
};
class NoLinks : public FOLinkActionServices {
public:
    BOOL IsLink(CFODrawShape*) override { return FALSE; }
    BOOL IsPort(CFODrawShape*) override { return FALSE; }
    CFODrawShape* GetLinkPort(CFODrawShape*, BOOL) override { return nullptr; }
    void SetLinkPort(CFODrawShape*, BOOL, CFODrawShape*) override {}
    void AddLinkToPort(CFODrawShape*, CFODrawShape*) override {}
    void RemoveLinkFromPort(CFODrawShape*, CFODrawShape*) override {}
    BOOL CanAcceptLink(CFODrawShape*) override { return FALSE; }
    CFODrawShape* GetPortOwner(CFODrawShape*) override { return nullptr; }
    void RecalcRoute(CFODrawShape*) override {}
    void CollectPortLinks(CFODataModel*, CFODrawShape*, std::vector<CFODrawShape*>&) override {}
    BOOL RemovePort(CFODrawShape*, CFODrawShape*) override { return FALSE; }
};
class NoPageServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel*) override {}
    void RebuildFromOrderList(CFODataModel*) override {}
};
class NoStatus : public FOMainFrameStatus {
public:
    void SetMessageText(const CString&) override {}
};
// These functions only have to differ from the defaults of their slots. Their signatures must
// match the slot types exactly, because their addresses are assigned without a cast.
UINT FixedFormat(LPCTSTR) { return 0xC123; }
DWORD FixedTicks() { return 7; }
void FixedResolution(int& x, int& y) { x = y = 96; }
CBitmap* NoBitmap(CFOBitmap*, CDC*) { return nullptr; }

// The page services the model installs for itself at start-up, put back on every exit.
struct KeptPageServices {
    // Taking the services out on construction puts the slot at its default, which the test expects
    // before it fills a slot. The initializer does both at once: it empties the slot and keeps the
    // former pointer.
    FOActionPageServices* pKept = FOSetActionPageServices(nullptr);
    ~KeptPageServices() { FOSetActionPageServices(pKept); }
};

TEST(ModelSlots, EachSlotIsAJointAtItsDefaultUntilFilled)
{
    // Declared first, so it is destroyed last, after the local objects that the slots point to for
    // a while.
    const KeptPageServices kept;
    FOAppPrinter printer;
    NoGridCreate grid;
    NoCallout callout;
    FOActionPageOps pageOps;
    NoLinks links;
    NoPageServices pageServices;
    NoStatus status;
    // These two slots have a working function as their default, not null. Filling saves that
    // function here and emptying puts it back, so empty must not run before fill.
    FOInplaceTickFn pfnTicks = nullptr;
    FOScreenResolutionSource pfnResolution = nullptr;
    struct Row {
        const char* name;
        std::function<void()> fill, empty;
    };
    // The slots are given the addresses of local objects, so each row has to empty its slot again
    // before the test ends. Two of the hooks return a reference to the slot itself and are
    // assigned directly, one of them through std::exchange; the others are set by a function. Each
    // name must match the one its joint is registered under, as the lookup goes by that string.
    const Row rows[] = {
        {"FOSetAppPrinter", [&] { FOSetAppPrinter(&printer); }, [] { FOSetAppPrinter(nullptr); }},
        {"FOSetGridCreateOps", [&] { FOSetGridCreateOps(&grid); }, [] { FOSetGridCreateOps(nullptr); }},
        {"FOSetClipboardFormatRegistrar", [] { FOSetClipboardFormatRegistrar(&FixedFormat); },
         [] { FOSetClipboardFormatRegistrar(nullptr); }},
        {"FOCalloutGeometryHook", [&] { FOCalloutGeometryHook() = &callout; }, [] { FOCalloutGeometryHook() = nullptr; }},
        {"FOInplaceTickSource", [&] { pfnTicks = std::exchange(FOInplaceTickSource(), &FixedTicks); },
         [&] { FOInplaceTickSource() = pfnTicks; }},
        {"FOSetScreenResolutionSource", [&] { pfnResolution = FOSetScreenResolutionSource(&FixedResolution); },
         [&] { FOSetScreenResolutionSource(pfnResolution); }},
        {"FOSetPictureBitmapMaker", [] { FOSetPictureBitmapMaker(&NoBitmap); }, [] { FOSetPictureBitmapMaker(nullptr); }},
        {"FOSetActionPageOps", [&] { FOSetActionPageOps(&pageOps); }, [] { FOSetActionPageOps(nullptr); }},
        {"FOSetLinkActionServices", [&] { FOSetLinkActionServices(&links); }, [] { FOSetLinkActionServices(nullptr); }},
        {"FOSetActionPageServices", [&] { FOSetActionPageServices(&pageServices); },
         [] { FOSetActionPageServices(nullptr); }},
        {"FOSetMainFrameStatus", [&] { FOSetMainFrameStatus(&status); }, [] { FOSetMainFrameStatus(nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AFX_JOINT_ENTRY* pJoint = JointNamed(row.name);
        if (!pJoint) {
            // A missing joint is recorded and the loop goes on, so one absent name does not hide
            // the results of the remaining rows. An ASSERT would leave the whole test here.
            ADD_FAILURE() << "no joint";
            continue;
        }
        EXPECT_TRUE(pJoint->strFault.empty()) << pJoint->strFault;
        EXPECT_TRUE(pJoint->fnAtDefault());
        row.fill();
        // The state is read while the slot is filled but judged only after it has been emptied, so
        // the slot is already restored when a failure is reported.
        const bool bFilledAtDefault = pJoint->fnAtDefault();
        row.empty();
        EXPECT_FALSE(bFilledAtDefault);
        EXPECT_TRUE(pJoint->fnAtDefault());
    }
}

}  // namespace
