/*
 * Sets one integer property on a whole grid and checks who receives it, in what order, and that
 * one undo takes it back. The fixture puts a grid of 2 by 3 cells on the page. The macro is filled
 * and its child order read before it runs, since the children already exist once the property has
 * been added.
 */
#include "action/fopropaction.h"
#include "action/fopropmacro.h"
#include "grid/fogridshape.h"
#include "page_fixture.h"
#include "property/fopropids.h"

namespace {

class GridProp : public ShapePage {
protected:
    CFOGridShape* AddGrid()
    {
        FORegisterGridShapes();
        auto* pGrid = new CFOGridShape;
        pGrid->CreateGrid(CRect(0, 0, 80, 40), 2, 3, CString());
        page.AddShape(pGrid);
        return pGrid;
    }
    static CFODrawShape* ShapeOf(CFOBaseAction* p)
    {
        auto* pShape = dynamic_cast<CFOShapeAction*>(p);
        return pShape ? pShape->GetShape() : nullptr;
    }
};

// Any property reaches every cell, index 0 upwards, and then the grid itself.
TEST_F(GridProp, PropertyReachesEveryCellThenTheGrid)
{
    CFOGridShape* pGrid = AddGrid();
    ASSERT_EQ(6, pGrid->GetCellCount());
    auto* pMacro = new CFOMultiShapePropAction(&page);
    // The layer id is not one that composites pass on; grids pass every id.
    pMacro->AddShapeInt(pGrid, 7, P_ID_LAYER_ID);
    std::vector<CFODrawShape*> order;
    for (POSITION pos = pMacro->GetChildren().GetHeadPosition(); pos;)
        order.push_back(ShapeOf(pMacro->GetChildren().GetNext(pos)));
    // Stops the test on a wrong count, because the checks below index up to order[6].
    ASSERT_EQ(7u, order.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pGrid->GetCell(i), order[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(pGrid, order[6]);

    ASSERT_TRUE(Do(pMacro));
    int n = -1;
    pGrid->GetCell(5)->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_EQ(7, n);
    History().UndoSteps(1);
    // Reset so that the 7 read earlier cannot linger in n.
    n = -1;
    pGrid->GetCell(5)->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_NE(7, n);
    pGrid->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_NE(7, n);
}

}  // namespace
