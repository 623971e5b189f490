#pragma once
// The creation dialogs of the shape kinds that have one: each runs for a new shape before it is
// put on the page and fills its settings; Cancel makes nothing.
class CDesignerDoc;
class CFODrawShape;
class CWnd;

// Whether the kind asks its settings in a dialog when it is made.
bool DesignerHasCreateStep(int nType);
// Runs the kind's creation dialog for the new shape, not yet on the page: FALSE when the user
// cancelled. A kind without a dialog returns TRUE at once.
bool DesignerRunCreateStep(int nType, CFODrawShape* pShape, CDesignerDoc* pDoc, CWnd* pParent);
