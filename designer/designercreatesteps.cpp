#include "designercreatesteps.h"

bool DesignerHasCreateStep(int) { return false; }

bool DesignerRunCreateStep(int, CFODrawShape*, CDesignerDoc*, CWnd*) { return true; }
