// The slots the shapes layer keeps for the editing layer and the programs: each names itself as
// a joint, so that a program's composition check sees whether it was filled in.
#include "afxjoints.h"
#include "forms/foformedits.h"
#include "picture/foimageshape.h"
#include "table/fotableshape.h"
#include "vdp/pxpictureshapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// This hook and the two classes below do the least their interfaces allow. The test needs only
// their addresses, as something other than null to put into a slot.
class NoTableEdit : public FOTableEditHooks {
public:
    void RecordTableEdit(CFODataModel*, CFOPTableShape*, const std::function<void()>& fnEdit) override { fnEdit(); }
};
class NoPictureFile : public PXPictureFileChooser {
public:
    CString ChoosePictureFile() override { return {}; }
};
class NoImageDialog : public FOImagePropertiesRunner {
public:
    BOOL RunImageProperties(FOImagePropertiesData&) override { return FALSE; }
};
COleDateTime FixedNow() { return COleDateTime(2020, 1, 2, 3, 4, 5); }

// The joint of the name; null when no slot registered it.
const AFX_JOINT_ENTRY* JointNamed(const std::string& strName)
{
    // The pointer returned leads into the list itself, so it is good only as long as that list
    // stands unchanged.
    for (const AFX_JOINT_ENTRY& e : AfxGetJoints())
        if (e.strName == strName)
            return &e;
    return nullptr;
}

TEST(ShapeSlots, EachSlotIsAJointAtItsDefaultUntilFilled)
{
    NoTableEdit tableEdit;
    NoPictureFile pictureFile;
    NoImageDialog imageDialog;
    struct Row {
        const char* name;
        std::function<void()> fill, empty;
    };
    // Each row pairs the call that fills a slot with the one that empties it by passing null. The
    // lambdas refer to the locals above, so the rows must not outlive them.
    const Row rows[] = {
        {"FOSetTableEditHooks", [&] { FOSetTableEditHooks(&tableEdit); }, [] { FOSetTableEditHooks(nullptr); }},
        {"PXSetPictureFileChooser", [&] { PXSetPictureFileChooser(&pictureFile); }, [] { PXSetPictureFileChooser(nullptr); }},
        {"FOSetImagePropertiesRunner", [&] { FOSetImagePropertiesRunner(&imageDialog); },
         [] { FOSetImagePropertiesRunner(nullptr); }},
        {"FOSetDateClock", [] { FOSetDateClock(&FixedNow); }, [] { FOSetDateClock(nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AFX_JOINT_ENTRY* pJoint = JointNamed(row.name);
        // A missing joint is reported and skipped, so the remaining slots are still checked and
        // the null pointer is never followed.
        if (!pJoint) {
            ADD_FAILURE() << "no joint";
            continue;
        }
        EXPECT_TRUE(pJoint->strFault.empty()) << pJoint->strFault;
        EXPECT_TRUE(pJoint->fnAtDefault());
        row.fill();
        // The answer is kept and the slot emptied before anything is judged, so no slot is left
        // pointing at a local of this test.
        const bool bFilledAtDefault = pJoint->fnAtDefault();
        row.empty();
        EXPECT_FALSE(bFilledAtDefault);
        EXPECT_TRUE(pJoint->fnAtDefault());
    }
}

}  // namespace
